// Type declarations of zelk.mjs, ZELK's engine and input form compiled to WebAssembly.

/** A failure the program reports with a message; `message` is its exact text. */
export class ZelkError extends Error {
  /** `cause`, where the failure can be traced to the input, says what in it caused it. */
  constructor(message: string, cause?: string);
}
/** A check refused the input; `field` is the input field the program focuses, or null. */
export class CheckError extends ZelkError {
  constructor(message: string, field?: string | null);
  readonly field: string | null;
}
/** A run-time error ended an analysis. */
export class AnalysisError extends ZelkError {}
/** The bytes of a project file cannot be read. */
export class ReadError extends ZelkError {}
/** A file cannot be made. */
export class WriteError extends ZelkError {}
/**
 * The module's memory is full (it grows to 2 GiB at most): close the projects no longer
 * needed and call again. The module stays usable.
 */
export class MemoryError extends ZelkError {}

export type Option = 'pipe' | 'box' | 'single' | 'double' | 'constant' | 'channel' | 'irregular';
export const OPTIONS: readonly Option[];

export type KeyOutcome = 'accept' | 'point' | 'drop' | 'beep' | 'next';

/** The paper a report is printed on: its layouts are letter's, scaled down whole on a smaller page. */
export type Paper = 'letter' | 'a4';

/** A map-like view of the texts of a form's fields or lists by name. */
interface NamedTexts extends Iterable<[string, string]> {
  readonly size: number;
  get(name: string): string;
  set(name: string, text: string): this;
  has(name: string): boolean;
  keys(): IterableIterator<string>;
  values(): IterableIterator<string>;
  entries(): IterableIterator<[string, string]>;
  forEach(callback: (text: string, name: string, texts: this) => void, thisArg?: unknown): void;
  toJSON(): Record<string, string>;
}

/** The text fields of the input form (txtProject ... txtOutletelev). */
export interface Fields extends NamedTexts {
  paste(name: string, text: string): void;
  enabled(name: string): boolean;
  caption(name: string): string;
  unit(name: string): string;
  keyOutcome(name: string, key: string | number): KeyOutcome;
  /**
   * What pasting `pasted` into a field comes to under its rules, `outside` being the field's
   * text the paste leaves: the text to put in place of the selection, or the message naming
   * the character the field refuses (a number field's rules; in a text field, a character a
   * project file cannot hold, outside Windows-1252). The field is not changed.
   */
  pasteOutcome(name: string, pasted: string, outside?: string): { text: string } | { refused: string };
  /**
   * Why a text field refuses a text typed or pasted into it: the message naming the field and
   * the first character a project file cannot hold (outside Windows-1252); null when it takes it.
   */
  textRefusal(name: string, text: string): string | null;
  enter(name: string): void;
  edit(name: string, text: string): void;
  leave(name: string): void;
}

/** The choice lists of the input form (cboTWshape, cboPipematerial, cboBoxinlet, cboTWMaterial). */
export interface Lists extends NamedTexts {
  entriesOf(name: string): string[];
  keyOutcome(name: string, key: string | number): KeyOutcome;
  enabled(name: string): boolean;
}

/** The fields of the irregular channel window (txtSlope, txtNIRC, txtSTA1 ...). */
export interface IrregularChannelFields extends NamedTexts {}

/** The irregular channel window of a project. */
export interface IrregularChannel {
  readonly fields: IrregularChannelFields;
  readonly isOpen: boolean;
  /** 1 to 4, or 0 when none is chosen. */
  option: number;
  isShown(name: string): boolean;
  readonly headings: [string, string];
  checkCoordinateCount(): string[];
  setCoordinates(points: Iterable<[number | string, number | string]>): void;
  save(): void;
  close(): void;
}

/** The engine's values and the analysis window's texts of a design run, as zelk-cli prints them. */
export interface DesignObject {
  kind: 'design';
  Q: number;
  /** Engine values in English units (ft, cfs, ft/s); XDIST and YDEPTH the profile points. */
  results: Record<string, number | string | number[] | null>;
  /** The analysis window's texts by field name, in the project's unit system. */
  display: Record<string, string>;
  warnings: string[];
}

/** The rating table of a range run, as zelk-cli prints it. */
export interface RangeObject {
  kind: 'range';
  /** Each column's eleven rows, row 0 first (TblJump texts, the others numbers). */
  table: Record<string, Array<number | string | null>>;
  /** The rating table window's cell texts by cell array, and its unit labels. */
  display: Record<string, string[] | string>;
  warnings: string[];
}

/** The two files of HY-8's energy-dissipator module: NAME.INP and NAME.PC. */
export interface Hy8Files {
  name: string;
  input: Uint8Array;
  performance: Uint8Array;
}

export interface Choices {
  tailwater: 'constant' | 'channel' | 'irregular';
  barrel: 'pipe' | 'box';
  profile: 'single' | 'double';
}

export type FieldColour = 'white' | 'grey' | 'buttonFace' | 'lightBlue';

/** The input window as it stands. */
export interface InputWindow {
  title: string;
  units: 'english' | 'metric';
  changed: boolean;
  choices: Choices;
  irregularChannelOpen: boolean;
  fields: Record<string, { text: string; enabled: boolean; colour: FieldColour;
                           captionEnabled: boolean; unit: string; name: string }>;
  lists: Record<string, { entries: string[]; selected: number; enabled: boolean;
                          captionEnabled: boolean; name: string }>;
}

/** The irregular channel window while it is open. */
export interface IrregularWindow {
  option: number;
  stationHeading: string;
  elevationHeading: string;
  unstoredEdits: boolean;
  fields: Record<string, { text: string; shown: boolean; name: string }>;
}

/** The analysis window of one analysed discharge. */
export interface AnalysisWindow {
  units: 'english' | 'metric';
  runKind: 'design' | 'range';
  /** The rating table row analysed, or -1 for the design discharge. */
  row: number;
  fields: Array<{ name: string; group: string; caption: string; spokenCaption: string;
                  text: string; unit: string; enabled: boolean }>;
}

/** The rating table window of a range run. */
export interface TableWindow {
  units: 'english' | 'metric';
  project: Array<{ name: string; caption: string; text: string }>;
  columns: Array<{ name: string; heading: string; unit: string; cells: string[] }>;
  rowCommands: string[];
  rowZeroButton: boolean;
  tailwaterCurve: boolean;
}

/** A plot for a window: the SVG document, its title and its description in words. */
export interface PictureView {
  svg: string;
  title: string;
  description: string;
}

export interface ProfileView extends PictureView {
  rows: Array<{ title: string; values: string[] }>;
}

export interface WindowReport {
  svg: string;
  landscape: boolean;
  message: string;
}

/** The input window's frames and controls, the analysis buttons and the windows' captions. */
export interface FormLayout {
  groups: Array<{ name: string; caption: string;
                  controls: Array<{ kind: 'field' | 'list' | 'option' | 'button'; name: string;
                                    caption: string; indented: boolean }> }>;
  analysisButtons: Array<{ name: string; caption: string; run: 'range' | 'design' }>;
  captions: Record<string, string>;
}

/**
 * The criteria of a sizing search, by the names of `zelk-cli size`'s options (and of the
 * sizing object's "criteria"): limits in the project's units (ft, ft/s or m, m/s), each
 * optional, checked at the design discharge; what is tried.
 */
export interface SizingCriteria {
  hw_max?: number | null;
  hwd_max?: number | null;
  vout_max?: number | null;
  vout_min?: number | null;
  jump_in_barrel?: boolean;
  froude_max?: number | null;
  /** 1 to 20, default 4. */
  barrels_max?: number;
  shape?: 'entered' | 'box' | 'pipe' | 'both';
  inlets?: 'entered' | 'all';
  /** A size list ("box,SPAN,RISE" or "pipe,DIAMETER" a line) in place of the standard sizes. */
  sizes?: string | Uint8Array | ArrayBuffer | null;
}

export type CriterionName = 'hw_max' | 'hwd_max' | 'vout_max' | 'vout_min' | 'jump_in_barrel' | 'froude_max';

/** One candidate of a sizing search, as zelk-cli size prints it. */
export interface SizingCandidate {
  shape: 'box' | 'pipe';
  barrels: number;
  /** A box's span and rise, or a pipe's diameter and material, in the project's units. */
  span?: number;
  rise?: number;
  diameter?: number;
  material?: string;
  inlet: string;
  total_area: number;
  feasible: boolean;
  fails: CriterionName[];
  /** Each criterion's limit less the value, in its unit (positive when met); null for a jump that does not form. */
  margins: Partial<Record<CriterionName, number | null>>;
  /** Why the candidate's run did not complete, or null. */
  message: string | null;
  DHW: number | null;
  HWElev: number | null;
  VOUT: number | null;
  OUTFROUDE: number | null;
  JUMP: 'YES' | 'NO' | null;
  STAJUMP: number | null;
  LENJUMP: number | null;
}

/** The sizing object zelk-cli size prints. */
export interface SizingObject {
  kind: 'size';
  units: 'english' | 'metric';
  criteria: Partial<Record<CriterionName, number | true>>;
  /** In the order of choice: total opening, then barrels, then headwater elevation. */
  candidates: SizingCandidate[];
  chosen: (SizingCandidate & { governing: CriterionName | null }) | null;
}

export interface SizeOptions {
  /** Called after each candidate analysed; returning false stops the search. */
  onProgress?: (done: number, total: number) => boolean | void;
  /** Stops the search once aborted (asked after each candidate). */
  signal?: AbortSignal;
}

/** A sizing search's whole result for a sizing window (a plain object, every number exact). */
export interface SizingRecord {
  readonly format: string;
}

/** One edit of the input form as a user makes it: a round button, a list's entry, a field typed. */
export type TypedEdit =
  | { kind: 'option'; name: 'box' | 'pipe'; text: '' }
  | { kind: 'list'; name: string; text: string }
  | { kind: 'field'; name: string; text: string };

/** The "Size the Culvert" window as it stands. */
export interface SizingWindowView {
  units: 'english' | 'metric';
  fields: Array<{ name: string; caption: string; unit: string; accessibleName: string; text: string }>;
  jumpInBarrel: boolean;
  shapeEntries: string[];
  shapeChoice: number;
  inletEntries: string[];
  inletChoice: number;
  /** The file of the user's own sizes, or "" for the standard sizes. */
  sizeListName: string;
  columns: Array<{ heading: string; number: boolean }>;
  hasResult: boolean;
  summary: string;
  sortColumn: number;
  ascending: boolean;
  selectedRow: number;
  /** In the order shown, feasible rows first; `failing` the columns beyond their criterion. */
  rows: Array<{ chosen: boolean; feasible: boolean; cells: string[]; failing: number[] }>;
}

/** The "Size the Culvert" window of a project: its fields, lists, size list and table. */
export interface SizingWindow {
  view(): SizingWindowView;
  setText(name: string, text: string): void;
  setJumpInBarrel(on: boolean): void;
  chooseShapes(entry: number): void;
  chooseInlets(entry: number): void;
  setSizeList(bytes: Uint8Array | ArrayBuffer, name: string): void;
  standardSizes(): void;
  /** The search the fields ask for (throws CheckError with the window's message). */
  criteria(): SizingCriteria;
  show(record: SizingRecord): void;
  sortBy(column: number): void;
  select(row: number): void;
  tableText(): string;
  selectedCandidate(): SizingCandidate | null;
  object(): SizingObject | null;
  /** "Use This Size": the candidate selected typed into the input form; the edits made. */
  use(): TypedEdit[];
  /** The sizing report's page as SVG text, on letter (default) or A4 paper. */
  report(options?: { organisation?: string; paper?: Paper }): string;
}

/**
 * One culvert project: the input form, the project record and the results. A project holds
 * some 5 KiB of the module's memory (its form, its record and the points of its last
 * profile; the room an analysis needs for 200,000 profile points is the module's, shared).
 * close() frees it at once; a project dropped without close() is freed when the garbage
 * collector collects it, which may be much later. Declared with `using`, a project is
 * closed at the end of its block:
 *
 *   {
 *     using project = zelk.open(bytes);
 *     project.design();
 *   }                                  // closed here
 */
export interface Project {
  readonly fields: Fields;
  readonly lists: Lists;
  choose(option: Option, options?: { label?: boolean }): void;
  readonly choices: Choices;
  units: 'english' | 'metric';
  irregularChannel(): IrregularChannel;
  shownIrregularChannel(): IrregularChannel | null;
  readonly fileName: string;
  /** Whether the project has no file yet (its name reads "UNTITLED" in any case). */
  readonly untitled: boolean;
  readonly changed: boolean;
  save(name?: string): Uint8Array;
  /**
   * The bytes save(name) returns, the name and the changed flag left as they were: for a host
   * that writes the file itself and calls saved(name) once the file is written.
   */
  fileBytes(name?: string): Uint8Array;
  /** The file fileBytes(name) gave is written: the project carries `name` and is unchanged. */
  saved(name: string): void;
  /** Counts the project as changed (for a host that brings back work it kept). */
  markChanged(): void;
  design(): DesignObject;
  range(): RangeObject;
  analyseRow(row: number): DesignObject;
  hy8(name?: string): Hy8Files;
  /** A plot as SVG text: "profile", "headwater", "outlet-depth", "outlet-velocity", "tailwater". */
  plot(kind: string): string;
  /** A report's page as SVG text: "input", "output" or "table", on letter (default) or A4 paper. */
  report(kind: string, options?: { organisation?: string; paper?: Paper }): string;
  inputWindow(): InputWindow;
  irregularWindow(): IrregularWindow | null;
  analysisWindow(): AnalysisWindow | null;
  tableWindow(): TableWindow | null;
  resultUnits(window: 'analysis' | 'table', units: 'english' | 'metric'): void;
  returnToInputUnits(): void;
  profileView(): ProfileView;
  ratingCurveView(kind: 'headwater' | 'outlet-depth' | 'outlet-velocity' | 'tailwater'): PictureView;
  windowReport(kind: 'input' | 'output' | 'table', options?: { organisation?: string; paper?: Paper }): WindowReport;
  hy8OfAnalysis(name?: string): Hy8Files & { instructions: string };
  saveQuestion(command: 'new' | 'open' | 'exit'): string;
  /** The bytes of a project file holding the input form as it stands; the project unchanged. */
  formBytes(): Uint8Array;
  /** The sizing search of the project as its input form holds it: what zelk-cli size prints. */
  size(criteria?: SizingCriteria, options?: SizeOptions): SizingObject;
  /**
   * Types a candidate into the input form as a user would; the edits made. A refusal throws
   * RangeError, the edits made before it as its `edits`.
   */
  applyCandidate(candidate: SizingCandidate): TypedEdit[];
  /** "Size the Culvert...": the sizing window, opened. */
  sizingWindow(): SizingWindow;
  /** Frees the project's memory now; the project cannot be used afterwards. Twice is harmless. */
  close(): void;
  /** close(), for `using`. */
  [Symbol.dispose](): void;
}

export interface CommandOutput {
  status: number;
  output: string;
}

/** The loaded module. */
export interface Zelk {
  readonly version: string;
  readonly layout: FormLayout;
  readonly helpText: string;
  readonly aboutText: string;
  readonly OPTIONS: readonly Option[];
  readonly PLOT_KINDS: readonly string[];
  readonly REPORT_KINDS: readonly string[];
  /** A new project with the program's defaults. */
  readonly Project: new () => Project;
  open(bytes: Uint8Array | ArrayBuffer | ArrayBufferView,
       options?: { metric?: boolean; name?: string }): Project;
  commandOutput(verb: 'design' | 'range', bytes: Uint8Array,
                options?: { name?: string; unreadable?: string; metric?: boolean }): CommandOutput;
  /** What `zelk-cli size FILE` prints for a project file's bytes ({metric: true}: --metric). */
  size(bytes: Uint8Array | ArrayBuffer | ArrayBufferView, criteria?: SizingCriteria,
       options?: SizeOptions & { metric?: boolean; name?: string }): SizingObject;
  /** The same search as size(), as the record a sizing window shows. */
  sizingRecord(bytes: Uint8Array | ArrayBuffer | ArrayBufferView, criteria?: SizingCriteria,
               options?: SizeOptions & { metric?: boolean; name?: string }): SizingRecord;
  /**
   * The module's memory in bytes (it grows up to 2 GiB and never shrinks) and the projects
   * open: closed neither by close() nor by the garbage collector yet.
   */
  memory(): { bytes: number; projects: number };
}

/** Loads zelk.wasm (beside zelk.mjs, or the bytes given). */
export function load(options?: { wasmBinary?: Uint8Array | ArrayBuffer }): Promise<Zelk>;
