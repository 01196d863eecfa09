// ZELK (Zelkara) in JavaScript: the engine and the input form of the desktop program,
// compiled to WebAssembly. A project is opened from the bytes of a .zlk file as the program
// opens a file, edited field by field under the form's rules, analysed at the design
// discharge or over the range of discharges, and saved as bytes. Results are the objects
// that `zelk-cli design` and `zelk-cli range` print (JSON.parse of their output).
//
//   import { load } from './zelk.mjs';
//   const zelk = await load();
//   const project = zelk.open(bytesOfTheFile);
//   const result = project.design();
//   result.display.lblHWdepth;                       // "6.77"
//
// This file follows the compiled core (createZelkCore) in zelk.mjs. It makes no network
// request of its own and needs no file system and no threads.

/** A failure the program reports with a message; `message` is its exact text. */
export class ZelkError extends Error {
  /** `cause`, where the failure can be traced to the input, says what in it caused it. */
  constructor(message, cause = undefined) {
    super(message, cause === undefined ? undefined : { cause });
    this.name = new.target.name;
  }
}

/**
 * A check refused the input (a run's checks, a form that cannot be taken into the record, a
 * field of the irregular channel window that cannot be stored); `field` names the input
 * field the program puts the focus on, or is null.
 */
export class CheckError extends ZelkError {
  constructor(message, field = null) {
    super(message);
    this.field = field;
  }
}

/** A run-time error ended an analysis. */
export class AnalysisError extends ZelkError {}

/** The bytes of a project file cannot be read (the program's read-failure message). */
export class ReadError extends ZelkError {}

/** A file cannot be made (a project file too large for the reader). */
export class WriteError extends ZelkError {}

/**
 * The module's memory is full (it cannot grow beyond 2 GiB): projects that are no longer
 * needed must be closed. The module stays usable: the call can be made again once memory
 * is freed.
 */
export class MemoryError extends ZelkError {}

const memoryMessage = 'The module\'s memory is full: close the projects that are no longer needed ' +
  '(project.close(), or a `using` declaration) and try again';

/** The options of Project.choose: barrel shape, profile, tailwater. */
export const OPTIONS = Object.freeze([
  'pipe', 'box', 'single', 'double', 'constant', 'channel', 'irregular',
]);

const failures = {
  read: (answer) => new ReadError(answer.message, answer.cause),
  check: (answer) => new CheckError(answer.message, answer.field ?? null),
  analysis: (answer) => new AnalysisError(answer.message, answer.cause),
  write: (answer) => new WriteError(answer.message),
  refused: (answer) => new RangeError(answer.message),
};

// The value of a core call that can fail, or its failure thrown as its error class.
function valueOf(answer) {
  if (answer.failure !== undefined) throw failures[answer.failure](answer);
  return answer.value;
}

// A run's result object, its JSON text handed over as a view of the core's UTF-8 bytes and
// decoded before the core is called again.
const utf8 = new TextDecoder();
function resultObject(answer) {
  return jsonOfView(valueOf(answer));
}

// The object of a JSON text handed over as a view of the core's UTF-8 bytes.
function jsonOfView(view) {
  return JSON.parse(utf8.decode(view));
}

// A design object: its JSON text, and the profile's stations and depths (results.XDIST and
// results.YDEPTH, the last members of "results") apart in one Float64Array when the core
// hands them over so, each the number JSON.parse would read from its text.
function designObject(answer) {
  const { text, points } = valueOf(answer);
  const object = JSON.parse(utf8.decode(text));
  if (points !== undefined) {
    const count = points.length / 2;
    object.results.XDIST = listOf(points, 0, count);
    object.results.YDEPTH = listOf(points, count, points.length);
  }
  return object;
}

// The numbers from..to of a typed array as a list (a loop into a list made at its length:
// Array.from is some seven times slower in node, and push two and a half).
function listOf(numbers, from, to) {
  const list = new Array(to - from);
  for (let i = from; i < to; ++i) list[i - from] = numbers[i];
  return list;
}

function requireText(value, what) {
  if (typeof value !== 'string') {
    throw new TypeError(`${what} must be a string, not ${value === null ? 'null' : typeof value}`);
  }
  return value;
}

function requireName(names, name, what) {
  requireText(name, what);
  if (!names.includes(name)) throw new RangeError(`no ${what} '${name}'`);
  return name;
}

function bytesOf(bytes) {
  if (bytes instanceof Uint8Array) return bytes;
  if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes);
  if (ArrayBuffer.isView(bytes)) {
    return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }
  throw new TypeError('the bytes of a project file are a Uint8Array or an ArrayBuffer');
}

// What the views below keep of their project, under keys of this module only.
const core = Symbol('core');
const checked = Symbol('checked');

// A map-like view of named texts: get, set, has, keys, values, entries, size, iteration.
class NamedTexts {
  #names;
  #what;
  constructor(projectCore, names, what) {
    this[core] = projectCore;
    this.#names = names;
    this.#what = what;
  }
  // The name, when it is one of the view's.
  [checked](name) {
    return requireName(this.#names, name, this.#what);
  }
  get size() {
    return this.#names.length;
  }
  has(name) {
    return this.#names.includes(name);
  }
  keys() {
    return this.#names[Symbol.iterator]();
  }
  *values() {
    for (const name of this.#names) yield this.get(name);
  }
  *entries() {
    for (const name of this.#names) yield [name, this.get(name)];
  }
  [Symbol.iterator]() {
    return this.entries();
  }
  forEach(callback, thisArg) {
    for (const [name, text] of this.entries()) callback.call(thisArg, text, name, this);
  }
  delete() {
    throw new TypeError('the fields of a form cannot be removed; set "" to empty one');
  }
  clear() {
    this.delete();
  }
  /** The texts as a plain object by name. */
  toJSON() {
    return Object.fromEntries(this.entries());
  }
}

/**
 * The 26 text fields of the input form by name, in form order (txtProject ... txtOutletelev),
 * each value the field's text. Setting a text types it as a user would: the field is
 * entered, its text replaced and the field left, with every rule that applies. A number
 * field takes the digits 0 to 9 and one decimal point (any other character is refused with
 * a RangeError and changes nothing); paste() puts any text, as pasting does. A field the
 * options disable is refused with a RangeError, an unknown name too.
 */
export class Fields extends NamedTexts {
  #caption;
  #key;
  #paste;
  #textRefusal;
  constructor(projectCore, names, caption, key, paste, textRefusal) {
    super(projectCore, names, 'field');
    this.#caption = caption;
    this.#key = key;
    this.#paste = paste;
    this.#textRefusal = textRefusal;
  }
  get(name) {
    return this[core].fieldText(this[checked](name));
  }
  set(name, text) {
    valueOf(this[core].typeText(this[checked](name),
                                requireText(text, 'a field\'s text')));
    return this;
  }
  /** Puts any text into a field, as pasting does; a run or a save checks it. */
  paste(name, text) {
    valueOf(this[core].pasteText(this[checked](name),
                                 requireText(text, 'a field\'s text')));
  }
  /** Whether a field can be edited (the options chosen disable some). */
  enabled(name) {
    return this[core].fieldEnabled(this[checked](name));
  }
  /** The caption beside a field ("Design Discharge"). */
  caption(name) {
    return this.#caption(this[checked](name));
  }
  /** The unit label beside a field in the current unit system ("cfs", "m"), or "". */
  unit(name) {
    return this[core].fieldUnit(this[checked](name));
  }
  /**
   * What a key pressed in a field does, under its keystroke rule, to the field's text as it
   * is: "accept", "point" (a decimal point goes in in place of the key's comma), "drop"
   * (nothing), "beep" (nothing, and the beep sounds) or "next" (Enter:
   * the focus moves to the next field). `key` is one character, "Enter", "Backspace" or a
   * character code.
   */
  /**
   * The three steps of typing as a window sees them: enter() gives a field the focus (its
   * colour changes), edit() puts the text the field shows after a keystroke or a paste (the
   * keystroke filter is keyOutcome's, asked before), leave() takes the focus away (leaving
   * the barrel roughness copies it into the outlet section's).
   */
  enter(name) {
    valueOf(this[core].fieldEnter(this[checked](name)));
  }
  edit(name, text) {
    valueOf(this[core].fieldEdit(this[checked](name), requireText(text, 'a field\'s text')));
  }
  leave(name) {
    this[core].fieldLeave(this[checked](name));
  }
  keyOutcome(name, key) {
    this[checked](name);
    const codes = { Enter: 13, Backspace: 8 };
    let code = key;
    if (typeof key === 'string') code = codes[key] ?? (key.length === 1 ? key.charCodeAt(0) : NaN);
    if (!Number.isInteger(code)) throw new RangeError(`no key '${key}'`);
    return this.#key(name, code, this[core].fieldText(name));
  }
  /**
   * What pasting `pasted` into a field comes to under its rules, the field's text other than
   * the selection the paste replaces being `outside`: {text}, what goes in place of the
   * selection (in a number field the digits and one decimal point, a comma taken for it,
   * blanks around left out), or {refused}, the message naming the character the field
   * refuses (nothing is then pasted). The field is not changed.
   */
  /**
   * Why a text field refuses a text typed or pasted into it, under its rule: the message
   * naming the field and the first character a project file cannot hold (outside
   * Windows-1252), as the input window shows it; null when the field takes it. The field is
   * not changed.
   */
  textRefusal(name, text) {
    return this.#textRefusal(this[checked](name), requireText(text, 'the text')) || null;
  }
  pasteOutcome(name, pasted, outside = '') {
    return this.#paste(this[checked](name), requireText(pasted, 'the pasted text'),
                       requireText(outside, 'the field\'s text outside the selection'));
  }
}

/**
 * The four choice lists of the input form by name (cboTWshape, cboPipematerial, cboBoxinlet,
 * cboTWMaterial), each value the text of the selected entry ("" for none). Setting an
 * entry's text chooses it and runs the list's rule; a text that is not an entry, or a
 * disabled list, is refused with a RangeError.
 */
export class Lists extends NamedTexts {
  #key;
  constructor(projectCore, names, key) {
    super(projectCore, names, 'list');
    this.#key = key;
  }
  /** What a key pressed on a list does: "next" for Enter where the list moves on, else "accept". */
  keyOutcome(name, key) {
    this[checked](name);
    const code = key === 'Enter' ? 13 : typeof key === 'string' && key.length === 1
      ? key.charCodeAt(0) : key;
    if (!Number.isInteger(code)) throw new RangeError(`no key '${key}'`);
    return this.#key(name, code, '');
  }
  get(name) {
    return this[core].listSelected(this[checked](name));
  }
  set(name, entry) {
    valueOf(this[core].chooseEntry(this[checked](name),
                                   requireText(entry, 'an entry')));
    return this;
  }
  /** The entries a list offers now, in list order. */
  entriesOf(name) {
    return this[core].listEntries(this[checked](name));
  }
  /** Whether a list can be used (the options chosen disable some). */
  enabled(name) {
    return this[core].listEnabled(this[checked](name));
  }
}

/**
 * The fields of the irregular channel window by name: txtSlope, txtNIRC (number of
 * coordinates), txtCOPT, txtLLP and txtRP (coordinate numbers of the channel boundaries),
 * txtNleft, txtNmain, txtNright (Manning's n), txtSTA1 ... txtSTA15 and txtELEV1 ...
 * txtELEV15 (the coordinates, in the project's unit system). They take any text; save()
 * checks it. A field the window does not show is refused with a RangeError.
 */
export class IrregularChannelFields extends NamedTexts {
  constructor(projectCore, names) {
    super(projectCore, names, 'field');
  }
  get(name) {
    return valueOf(this[core].irregularText(this[checked](name)));
  }
  set(name, text) {
    valueOf(this[core].irregularSetText(this[checked](name),
                                        requireText(text, 'a field\'s text')));
    return this;
  }
}

/**
 * The irregular channel window ("Irregular TW Rating Curve") of a project, opened by
 * project.irregularChannel(): one surveyed cross-section of 3 to 15 points. Edits stay in the
 * window until save() ("&Save and Exit") stores them in the project; close() discards them.
 */
export class IrregularChannel {
  #core;
  constructor(projectCore, names) {
    this.#core = projectCore;
    this.fields = new IrregularChannelFields(projectCore, names);
  }
  /** Whether the window is open (false after save() or close()). */
  get isOpen() {
    return this.#core.irregularIsOpen();
  }
  /** The subchannel option chosen, 1 to 4, or 0 when none is. */
  get option() {
    return valueOf(this.#core.irregularOption());
  }
  set option(option) {
    if (!Number.isInteger(option)) throw new TypeError('the subchannel option is 1, 2, 3 or 4');
    valueOf(this.#core.irregularChooseOption(option));
  }
  /** Whether the window shows a field (and so whether it can be set). */
  isShown(name) {
    requireText(name, 'a field name');
    if (!this.fields.has(name)) throw new RangeError(`no field '${name}'`);
    return valueOf(this.#core.irregularIsShown(name));
  }
  /** The coordinate column headings: ["Station (ft)", "Elevation (ft)"] or metres. */
  get headings() {
    return valueOf(this.#core.irregularHeadings());
  }
  /** The messages of "Click Here to Enter Cross Section Data" for the number typed. */
  checkCoordinateCount() {
    return valueOf(this.#core.irregularCheck());
  }
  /**
   * Types the number of coordinates and then each station and elevation (numbers or texts,
   * in the project's unit system), row 1 first; at most 15 points.
   */
  setCoordinates(points) {
    const pairs = Array.from(points, (point, index) => {
      if (!Array.isArray(point) || point.length !== 2) {
        throw new TypeError(`points[${index}] must be a [station, elevation] pair`);
      }
      return point.map((value) => {
        if (typeof value === 'number' || typeof value === 'string') return String(value);
        throw new TypeError(`points[${index}] holds ${typeof value}, not a number or a string`);
      });
    });
    if (pairs.length > 15) {
      throw new RangeError(`the window has rows for 15 points, not ${pairs.length}`);
    }
    this.fields.set('txtNIRC', String(pairs.length));
    pairs.forEach(([station, elevation], index) => {
      this.fields.set(`txtSTA${index + 1}`, station);
      this.fields.set(`txtELEV${index + 1}`, elevation);
    });
  }
  /**
   * "&Save and Exit": stores every field into the project and closes the window; a field
   * that is empty or not a number throws CheckError and stores nothing.
   */
  save() {
    valueOf(this.#core.irregularSave());
  }
  /** Closes the window with its close control, discarding every change made in it. */
  close() {
    this.#core.irregularClose();
  }
}

// --- sizing ---------------------------------------------------------------------------------

const limitNames = ['hw_max', 'hwd_max', 'vout_max', 'vout_min', 'froude_max'];
const criteriaNames = [...limitNames, 'jump_in_barrel', 'barrels_max', 'shape', 'inlets', 'sizes'];
const mostBarrels = 20;

// The criteria of a sizing search checked and completed for the core: every limit a finite
// number or null, the other members their defaults where not given.
function sizingRequest(criteria) {
  if (criteria === null || typeof criteria !== 'object') {
    throw new TypeError('the criteria are an object: {hw_max, vout_max, jump_in_barrel, ...}');
  }
  for (const name of Object.keys(criteria)) {
    if (!criteriaNames.includes(name)) {
      throw new RangeError(`no criterion '${name}': ${criteriaNames.join(', ')}`);
    }
  }
  const request = {};
  for (const name of limitNames) {
    const limit = criteria[name] ?? null;
    if (limit !== null && !(typeof limit === 'number' && Number.isFinite(limit))) {
      throw new TypeError(`${name} is a finite number, or null for none`);
    }
    request[name] = limit;
  }
  const jump = criteria.jump_in_barrel ?? false;
  if (typeof jump !== 'boolean') throw new TypeError('jump_in_barrel is true or false');
  request.jump_in_barrel = jump;
  const barrels = criteria.barrels_max ?? 4;
  if (!Number.isInteger(barrels) || barrels < 1 || barrels > mostBarrels) {
    throw new RangeError(`barrels_max is a whole number from 1 to ${mostBarrels}`);
  }
  request.barrels_max = barrels;
  request.shape = criteria.shape ?? 'entered';
  if (!['entered', 'box', 'pipe', 'both'].includes(request.shape)) {
    throw new RangeError('shape is "entered", "box", "pipe" or "both"');
  }
  request.inlets = criteria.inlets ?? 'entered';
  if (!['entered', 'all'].includes(request.inlets)) throw new RangeError('inlets is "entered" or "all"');
  const sizes = criteria.sizes ?? null;
  request.sizes = sizes === null || typeof sizes === 'string' ? sizes : bytesOf(sizes);
  return request;
}

// Runs a core call of the sizing search with the caller's progress callback and abort signal
// (asked after each candidate); throws what stopped it: the callback's own error, the signal's
// reason, or an AbortError when the callback returned false.
function sizingSearch(call, { onProgress, signal } = {}) {
  if (onProgress !== undefined && typeof onProgress !== 'function') {
    throw new TypeError('onProgress is a function (done, total)');
  }
  signal?.throwIfAborted();
  let stoppedBy = null;
  const asked = onProgress === undefined && signal === undefined ? undefined : (done, total) => {
    try {
      if (signal?.aborted) throw signal.reason;
      if (onProgress?.(done, total) === false) {
        throw new DOMException('the sizing search was stopped', 'AbortError');
      }
      return true;
    } catch (error) {
      stoppedBy = error;
      return false;
    }
  };
  const answer = valueOf(call(asked));
  if (answer.stopped) throw stoppedBy ?? new DOMException('the sizing search was stopped', 'AbortError');
  return answer;
}

/**
 * The "Size the Culvert" window of a project (project.sizingWindow()): the criteria fields
 * with their captions and units, the lists of shapes and inlets, the user's own sizes, and the
 * table of candidates of the search it shows, as the desktop's window holds them. The search
 * itself is the host's: criteria() gives what size() and sizingRecord() take, show() takes
 * the record of the search.
 */
export class SizingWindow {
  #core;
  #organisation;
  constructor(projectCore, organisation) {
    this.#core = projectCore;
    this.#organisation = organisation;
  }
  /**
   * The window as it stands: {units, fields: [{name, caption, unit, accessibleName, text}],
   * jumpInBarrel, shapeEntries, shapeChoice, inletEntries, inletChoice, sizeListName,
   * columns: [{heading, number}], hasResult, summary, sortColumn, ascending, selectedRow,
   * rows: [{chosen, feasible, cells, failing}]} (the rows in the order shown, feasible ones
   * first; `failing` the columns of values beyond their criterion, each cell ending with its
   * margin).
   */
  view() {
    return JSON.parse(this.#core.sizingWindow());
  }
  /** Types a criterion field's text (txtHwMax, txtHwdMax, txtVoutMax, txtVoutMin, txtFroudeMax, txtBarrelsMax). */
  setText(name, text) {
    valueOf(this.#core.sizingSetText(requireText(name, 'a field name'), requireText(text, 'a field\'s text')));
  }
  /** Ticks or clears "A hydraulic jump forms and ends inside the barrel". */
  setJumpInBarrel(on) {
    if (typeof on !== 'boolean') throw new TypeError('jumpInBarrel is true or false');
    valueOf(this.#core.sizingSetJump(on));
  }
  /** Chooses an entry of the list of shapes (0 "Entered shape" to 3 "Both shapes"). */
  chooseShapes(entry) {
    this.#choose('shapes', entry);
  }
  /** Chooses an entry of the list of inlets (0 "Entered inlet", 1 "Every inlet offered"). */
  chooseInlets(entry) {
    this.#choose('inlets', entry);
  }
  #choose(list, entry) {
    if (!Number.isInteger(entry)) throw new TypeError('an entry is a whole number');
    valueOf(this.#core.sizingChoose(list, entry));
  }
  /** "Own Sizes...": the bytes of a size list and the name of its file. */
  setSizeList(bytes, name) {
    valueOf(this.#core.sizingSetSizeList(bytesOf(bytes), requireText(name, 'the name of the size list')));
  }
  /** "Standard Sizes". */
  standardSizes() {
    valueOf(this.#core.sizingSetSizeList(new Uint8Array(0), ''));
  }
  /**
   * The search the fields ask for, as size() takes its criteria (the size list's bytes as
   * `sizes`); a field that is no number, or a size list that cannot be read, throws
   * CheckError with the window's message.
   */
  criteria() {
    return valueOf(this.#core.sizingCriteria());
  }
  /** Shows the search of a record (sizingRecord()'s, made by this module or another). */
  show(record) {
    if (record === null || typeof record !== 'object') throw new TypeError('a record is an object');
    valueOf(this.#core.sizingShow(record));
  }
  /** Sorts the table by a column (feasible rows first still); again reverses the order. */
  sortBy(column) {
    if (!Number.isInteger(column)) throw new TypeError('a column is a whole number');
    valueOf(this.#core.sizingSort(column));
  }
  /** Selects a row of the table as shown (-1 for none). */
  select(row) {
    if (!Number.isInteger(row)) throw new TypeError('a row is a whole number');
    valueOf(this.#core.sizingSelect(row));
  }
  /** The table as tab-separated text under its headings, for a spreadsheet ("" before a search). */
  tableText() {
    return this.#core.sizingTableText();
  }
  /** The candidate object of the row selected (as the sizing object holds it), or null. */
  selectedCandidate() {
    return JSON.parse(this.#core.sizingSelected());
  }
  /** The sizing object of the search shown (as size() returns it), or null. */
  object() {
    const text = this.#core.sizingObject();
    return text === null ? null : jsonOfView(text);
  }
  /**
   * "Use This Size": types the candidate of the row selected into the project's input form
   * and returns the edits made (see Project.applyCandidate); refused with a RangeError when
   * none is selected or the form is no longer in the units of the search.
   */
  use() {
    return candidateEdits(this.#core.sizingUse());
  }
  /** The sizing report of the search shown, as the SVG text of its page ("letter" or "a4"). */
  report({ organisation = this.#organisation, paper = 'letter' } = {}) {
    return valueOf(this.#core.sizingReport(requireText(organisation, 'the organisation'),
                                           requireText(paper, 'the paper')));
  }
}

// The edits a candidate was typed with; a refusal throws RangeError with the edits made
// before it as `edits`.
function candidateEdits(answer) {
  if (answer.failure === 'refused') {
    const error = new RangeError(answer.message);
    error.edits = answer.edits ?? [];
    throw error;
  }
  return valueOf(answer);
}

// Every call into the compiled core goes through here: an allocation that failed there
// (std::bad_alloc, a WebAssembly.Exception here) becomes a MemoryError, with the core's stack
// as it was before the call.
function guardedCalls(module) {
  const guard = (call) => function guarded(...args) {
    const stack = module.stackSave();
    try {
      return call.apply(this, args);
    } catch (error) {
      if (typeof WebAssembly.Exception === 'function' && error instanceof WebAssembly.Exception) {
        module.stackRestore(stack);
        if (module.takeMemoryRanOut()) throw new MemoryError(memoryMessage);
      }
      throw error;
    }
  };
  const prototype = module.Project.prototype;
  for (const name of Object.getOwnPropertyNames(prototype)) {
    const call = Object.getOwnPropertyDescriptor(prototype, name)?.value;
    if (typeof call === 'function' && name !== 'constructor' && name !== 'delete') {
      prototype[name] = guard(call);
    }
  }
  const Core = module.Project;
  return {
    newProject: guard(() => new Core()),
    commandOutput: guard(module.commandOutput),
    sizeBytes: guard(module.sizeBytes),
  };
}

function projectClass(module, names, calls, openCount) {
  // Frees the core of a project that was dropped without close(), once it is collected.
  const unclosed = typeof FinalizationRegistry === 'function'
    ? new FinalizationRegistry((projectCore) => {
      projectCore.delete();
      openCount.projects -= 1;
    })
    : null;
  /**
   * One culvert project: the program's input form, project record and results. A new
   * project has the program's defaults; zelk.open() opens a file's bytes.
   */
  return class Project {
    #core;
    #closed = false;
    constructor(projectCore = calls.newProject()) {
      this.#core = projectCore;
      this.fields = new Fields(projectCore, names.fields, module.fieldCaption, module.fieldKey,
                               module.pasteOutcome, module.textRefusal);
      this.lists = new Lists(projectCore, names.lists, module.fieldKey);
      openCount.projects += 1;
      unclosed?.register(this, projectCore, this);
    }
    /**
     * Frees the project's memory in the module at once; the project cannot be used
     * afterwards. Closing it again does nothing. A project dropped without close() is freed
     * when the garbage collector collects it, which may be much later: close the projects
     * a long-running program opens, or declare them with `using`.
     */
    close() {
      if (this.#closed) return;
      this.#closed = true;
      unclosed?.unregister(this);
      this.#core.delete();
      openCount.projects -= 1;
    }
    /** close(), for `using project = zelk.open(bytes);`. */
    [Symbol.dispose]() {
      this.close();
    }
    /**
     * Chooses an option of the input form with its rule: "pipe" or "box", "single" or
     * "double", "constant", "channel" or "irregular". With {label: true} the caption beside
     * the option is clicked instead of its round button.
     */
    choose(option, { label = false } = {}) {
      requireText(option, 'an option');
      if (typeof label !== 'boolean') throw new TypeError('label is true or false');
      valueOf(this.#core.choose(option, label));
    }
    /** The options chosen: {tailwater, barrel, profile}. */
    get choices() {
      return this.#core.choices();
    }
    /** The unit system of the input form, "english" or "metric"; setting it converts. */
    get units() {
      return this.#core.units();
    }
    set units(units) {
      valueOf(this.#core.setUnits(requireText(units, 'the unit system')));
    }
    /** "Create/Edit Irregular Channel Data": chooses the option and opens the window. */
    irregularChannel() {
      this.#core.irregularOpen();
      return new IrregularChannel(this.#core, names.irregular);
    }
    /** The irregular channel window while it is open, without opening it; else null. */
    shownIrregularChannel() {
      return this.#core.irregularIsOpen() ? new IrregularChannel(this.#core, names.irregular) : null;
    }
    /** The project's name: "UNTITLED", or the name it was opened or saved with. */
    get fileName() {
      return this.#core.fileName();
    }
    /** Whether the project has no file yet (its name reads "UNTITLED" in any case). */
    get untitled() {
      return this.#core.untitled();
    }
    /** Whether the input form changed since the project was created, opened or saved. */
    get changed() {
      return this.#core.changed();
    }
    /**
     * Save As: takes the input form into the record and returns the bytes of the project
     * file; the project then carries `name` (its own by default) and counts as unchanged.
     * Throws CheckError when a field cannot be read, WriteError for a file the reader could
     * not take back.
     */
    save(name = this.fileName) {
      return valueOf(this.#core.save(requireText(name, 'the file name')));
    }
    /**
     * The bytes save(name) returns, the project's name and changed flag left as they were:
     * for a host that writes the file itself and calls saved(name) once it is written (a
     * write that fails or is cancelled then leaves the project unsaved).
     */
    fileBytes(name = this.fileName) {
      return valueOf(this.#core.fileBytes(requireText(name, 'the file name')));
    }
    /** The file fileBytes(name) gave is written: the project carries `name`, unchanged. */
    saved(name) {
      this.#core.setSaveState(requireText(name, 'the file name'), false);
    }
    /** Counts the project as changed (for a host that brings back work it kept). */
    markChanged() {
      this.#core.setSaveState(this.fileName, true);
    }
    /**
     * The design run, as the input form's design-discharge button starts it: the object
     * `zelk-cli design` prints ({kind, Q, results, display, warnings}). Throws CheckError or
     * AnalysisError.
     */
    design() {
      return designObject(this.#core.design());
    }
    /** The range run of eleven discharges: the object `zelk-cli range` prints. */
    range() {
      return resultObject(this.#core.range());
    }
    /** A row button of the rating table (0 to 10, after range()): the row's design object. */
    analyseRow(row) {
      if (!Number.isInteger(row)) throw new TypeError('a row is a whole number, 0 to 10');
      return designObject(this.#core.analyseRow(row));
    }
    /**
     * A plot as SVG text, as `zelk-cli plot --svg` writes it: "profile" (the water-surface
     * profile of the design run) or a rating curve of the range run, "headwater",
     * "outlet-depth", "outlet-velocity" or "tailwater" (not offered for a constant tailwater
     * elevation: CheckError).
     */
    plot(kind) {
      return valueOf(this.#core.plot(requireText(kind, 'the kind of plot')));
    }
    /**
     * A report as the SVG text of its page, as the program prints it: "input", "output" (the
     * design run) or "table" (the range run), headed by `organisation` (by default the
     * program's, "Hydraulics Section"), on `paper` "letter" (the default) or "a4", as
     * `zelk-cli report --paper` prints it (scaled down whole where the page is smaller).
     */
    report(kind, { organisation = module.defaultOrganisation(), paper = 'letter' } = {}) {
      return valueOf(this.#core.report(requireText(kind, 'the kind of report'),
                                       requireText(organisation, 'the organisation'),
                                       requireText(paper, 'the paper')));
    }
    /**
     * The design run and the two files of HY-8's energy-dissipator module, NAME.INP and
     * NAME.PC (from the first "." of `name` on dropped), in English units:
     * {name, input, performance}, the files as bytes.
     */
    hy8(name = 'ZELK') {
      requireText(name, 'the name of the HY-8 files');
      if (name === '') throw new RangeError('the HY-8 files need a name');
      return valueOf(this.#core.hy8(name));
    }
    // --- the windows, as a browser shows them -------------------------------------------

    /**
     * The input window as it stands: {title, units, changed, choices, irregularChannelOpen,
     * fields: {name: {text, enabled, colour, captionEnabled, unit, name}}, lists: {name:
     * {entries, selected, enabled, captionEnabled, name}}}; `name` is what assistive
     * technology calls the control.
     */
    inputWindow() {
      return JSON.parse(this.#core.inputWindow());
    }
    /**
     * The irregular channel window while it is open ({option, stationHeading,
     * elevationHeading, unstoredEdits, fields: {name: {text, shown, name}}}), else null.
     */
    irregularWindow() {
      return JSON.parse(this.#core.irregularWindow());
    }
    /**
     * The analysis window of the last design run or rating table row ({units, runKind,
     * row, fields: [{name, group, caption, spokenCaption, text, unit, enabled}]}), or null.
     */
    analysisWindow() {
      return JSON.parse(this.#core.analysisWindow());
    }
    /**
     * The rating table window of the last range run ({units, project, columns: [{name,
     * heading, unit, cells}], rowCommands, rowZeroButton, tailwaterCurve}), or null.
     */
    tableWindow() {
      return JSON.parse(this.#core.tableWindow());
    }
    /** The unit menu of the "analysis" or the "table" window: "english" or "metric". */
    resultUnits(window, units) {
      valueOf(this.#core.resultUnits(requireText(window, 'the window'),
                                     requireText(units, 'the unit system')));
    }
    /** A result window's return: the unit system goes back to the input form's. */
    returnToInputUnits() {
      this.#core.returnToInputUnits();
    }
    /**
     * The profile plot of the analysis window's analysis: {svg, title, description, rows:
     * [{title, values: [station, elevation, depth] or []}]}.
     */
    profileView() {
      return JSON.parse(valueOf(this.#core.profileView()));
    }
    /** A rating curve of the rating table window as it shows: {svg, title, description}. */
    ratingCurveView(kind) {
      return JSON.parse(valueOf(this.#core.ratingCurveView(requireText(kind, 'the curve'))));
    }
    /**
     * The report a window prints: "input", "output" (the analysis window as it shows) or
     * "table" (the rating table window): {svg, landscape, message}, `message` the failure to
     * work out the section slopes of the input report ("" for none); on `paper` "letter" (the
     * default) or "a4".
     */
    windowReport(kind, { organisation = module.defaultOrganisation(), paper = 'letter' } = {}) {
      return JSON.parse(valueOf(this.#core.windowReport(
        requireText(kind, 'the kind of report'), requireText(organisation, 'the organisation'),
        requireText(paper, 'the paper'))));
    }
    /**
     * The HY-8 files of the analysis the analysis window shows: {name, input, performance,
     * instructions}, the files as bytes, `instructions` the message that tells how to go on.
     */
    hy8OfAnalysis(name = 'ZELK') {
      return valueOf(this.#core.hy8OfAnalysis(requireText(name, 'the name of the HY-8 files')));
    }
    // --- sizing ------------------------------------------------------------------------

    /**
     * The bytes of a project file that holds the input form as it stands, the project left
     * exactly as it was (its record, name and changed flag): the project as a sizing search
     * tries it, for a copy elsewhere (zelk.size(bytes, criteria, {metric}) in a Web Worker's
     * module gives what size() gives here). Throws CheckError for a field that cannot be read.
     */
    formBytes() {
      return valueOf(this.#core.formBytes());
    }
    /**
     * Sizes the culvert as `zelk-cli size` does, the project as its input form holds it: the
     * sizing object it prints ({kind, units, criteria, candidates, chosen}). `criteria` by
     * the names of its options: hw_max, hwd_max, vout_max, vout_min, froude_max (numbers, in
     * the project's units), jump_in_barrel, barrels_max (1 to 20, default 4), shape
     * ("entered", "box", "pipe", "both"), inlets ("entered", "all") and sizes (the text or
     * bytes of a size list). `onProgress(done, total)` is called after each candidate; its
     * returning false, or `signal` aborted, stops the search, which then throws (an
     * AbortError, or the signal's reason).
     */
    size(criteria = {}, options = {}) {
      const request = sizingRequest(criteria);
      return jsonOfView(sizingSearch((asked) => this.#core.size(request, asked, false), options).object);
    }
    /**
     * Types a candidate of a sizing search (an object of its `candidates`, or its `chosen`)
     * into the input form as a user would: the shape's round button (and a pipe's material
     * where the list does not show it), the size fields, the number of barrels and the inlet.
     * The project then counts as changed; nothing is saved. Returns the edits made, in order:
     * [{kind: "option", name} | {kind: "list", name, text} | {kind: "field", name, text}]
     * (a field entered, given its text and left), for a host that writes the user's edits
     * down. A candidate the form does not take throws RangeError, the edits made before the
     * refusal (which stay made) as its `edits`.
     */
    applyCandidate(candidate) {
      if (candidate === null || typeof candidate !== 'object') {
        throw new TypeError('a candidate is an object of a sizing object\'s candidates');
      }
      return candidateEdits(this.#core.applyCandidate(candidate));
    }
    /** "Size the Culvert...": opens the sizing window; its unit labels follow the input form's. */
    sizingWindow() {
      this.#core.sizingOpen();
      return new SizingWindow(this.#core, module.defaultOrganisation());
    }
    /** The save question before "new", "open" or "exit", or "" when no work can be lost. */
    saveQuestion(command) {
      return this.#core.saveQuestion(requireText(command, 'the command'));
    }
    toString() {
      return `[zelk Project ${this.fileName}]`;
    }
  };
}

/**
 * Loads the module: zelk.wasm beside this file (read from the file system in node, fetched
 * in a browser), or the bytes given as {wasmBinary}. Resolves to the module's interface:
 * {version, Project, open, OPTIONS, PLOT_KINDS, REPORT_KINDS}.
 */
export async function load({ wasmBinary } = {}) {
  let binary = wasmBinary;
  if (binary === undefined && typeof process === 'object' && process.versions?.node) {
    // Neither the import nor the file is for a bundler to follow: a browser build hands the
    // bytes over (or fetches the file through locateFile).
    const { readFile } = await import(/* @vite-ignore */ 'node:fs/promises');
    binary = await readFile(new URL(/* @vite-ignore */ 'zelk.wasm', import.meta.url));
  }
  const module = await createZelkCore({
    wasmBinary: binary,
    // A module bundled into a worker made from a blob has no address to find files beside; it
    // is handed the bytes.
    locateFile: (path) => {
      try {
        return new URL(path, import.meta.url).href;
      } catch {
        return path;
      }
    },
  });
  const names = {
    fields: module.fieldNames(),
    lists: module.listNames(),
    irregular: module.irregularFieldNames(),
  };
  const calls = guardedCalls(module);
  const openCount = { projects: 0 };
  const Project = projectClass(module, names, calls, openCount);
  const layout = JSON.parse(module.inputFormLayout());
  return Object.freeze({
    version: module.version(),
    /** The input window's frames and controls, its analysis buttons and every window's captions. */
    layout,
    /** The operating instructions of the help window, and the about window's text. */
    helpText: module.helpText(),
    aboutText: module.aboutText(),
    OPTIONS,
    PLOT_KINDS: Object.freeze(module.plotKinds()),
    REPORT_KINDS: Object.freeze(module.reportKinds()),
    Project,
    /**
     * Opens the bytes of a project file as the program opens a file in a freshly started
     * program; {metric: true} chooses the metric unit system first, {name} is the name the
     * project carries. Throws ReadError with the program's message.
     */
    open(bytes, { metric = false, name = 'UNTITLED' } = {}) {
      if (typeof metric !== 'boolean') throw new TypeError('metric is true or false');
      const projectCore = calls.newProject();
      try {
        valueOf(projectCore.open(bytesOf(bytes), requireText(name, 'the name'), metric));
      } catch (error) {
        projectCore.delete();
        throw error;
      }
      return new Project(projectCore);
    },
    /**
     * What `zelk-cli design|range` prints for a file's bytes ({status, output}); with
     * `unreadable` the description of a failure to read the file instead.
     */
    commandOutput(verb, bytes, { name = '', unreadable = '', metric = false } = {}) {
      return calls.commandOutput(verb, bytesOf(bytes), name, unreadable, metric);
    },
    /**
     * Sizes the culvert of a project file's bytes as `zelk-cli size FILE` does (see
     * Project.size for the criteria and the options): {metric: true} as --metric. Throws
     * ReadError for bytes that are no project.
     */
    size(bytes, criteria = {}, { metric = false, name = 'UNTITLED', ...options } = {}) {
      if (typeof metric !== 'boolean') throw new TypeError('metric is true or false');
      const request = sizingRequest(criteria);
      return jsonOfView(sizingSearch((asked) => calls.sizeBytes(bytesOf(bytes), requireText(name, 'the name'),
        metric, request, asked, false), options).object);
    },
    /**
     * The same search as size(), as a record of its whole result that a sizing window shows
     * (SizingWindow.show): a plain object that a Web Worker can post to the page, every
     * number in it exact.
     */
    sizingRecord(bytes, criteria = {}, { metric = false, name = 'UNTITLED', ...options } = {}) {
      if (typeof metric !== 'boolean') throw new TypeError('metric is true or false');
      const request = sizingRequest(criteria);
      return jsonOfView(sizingSearch((asked) => calls.sizeBytes(bytesOf(bytes), requireText(name, 'the name'),
        metric, request, asked, true), options).record);
    },
    /**
     * The module's memory in bytes (it grows up to 2 GiB and never shrinks) and the number
     * of projects open, closed neither by close() nor by the garbage collector yet.
     */
    memory() {
      return { bytes: module.HEAP8.buffer.byteLength, projects: openCount.projects };
    },
  });
}
