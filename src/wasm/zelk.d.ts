// Type declarations of zelk.mjs, ZELK's engine and input form compiled to WebAssembly.

/** A failure the program reports with a message; `message` is its exact text. */
export class ZelkError extends Error {
  constructor(message: string);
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

export type Option = 'pipe' | 'box' | 'single' | 'double' | 'constant' | 'channel' | 'irregular';
export const OPTIONS: readonly Option[];

export type KeyOutcome = 'accept' | 'drop' | 'beep' | 'next';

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
}

/** The choice lists of the input form (cboTWshape, cboPipematerial, cboBoxinlet, cboTWMaterial). */
export interface Lists extends NamedTexts {
  entriesOf(name: string): string[];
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

/** One culvert project: the input form, the project record and the results. */
export interface Project {
  readonly fields: Fields;
  readonly lists: Lists;
  choose(option: Option, options?: { label?: boolean }): void;
  readonly choices: Choices;
  units: 'english' | 'metric';
  irregularChannel(): IrregularChannel;
  readonly fileName: string;
  readonly changed: boolean;
  save(name?: string): Uint8Array;
  design(): DesignObject;
  range(): RangeObject;
  analyseRow(row: number): DesignObject;
  hy8(name?: string): Hy8Files;
  /** A plot as SVG text: "profile", "headwater", "outlet-depth", "outlet-velocity", "tailwater". */
  plot(kind: string): string;
  /** A report's letter page as SVG text: "input", "output" or "table". */
  report(kind: string, options?: { organisation?: string }): string;
  close(): void;
  [Symbol.dispose](): void;
}

export interface CommandOutput {
  status: number;
  output: string;
}

/** The loaded module. */
export interface Zelk {
  readonly version: string;
  readonly OPTIONS: readonly Option[];
  readonly PLOT_KINDS: readonly string[];
  readonly REPORT_KINDS: readonly string[];
  /** A new project with the program's defaults. */
  readonly Project: new () => Project;
  open(bytes: Uint8Array | ArrayBuffer | ArrayBufferView,
       options?: { metric?: boolean; name?: string }): Project;
  commandOutput(verb: 'design' | 'range', bytes: Uint8Array,
                options?: { name?: string; unreadable?: string; metric?: boolean }): CommandOutput;
}

/** Loads zelk.wasm (beside zelk.mjs, or the bytes given). */
export function load(options?: { wasmBinary?: Uint8Array | ArrayBuffer }): Promise<Zelk>;
