// What the browser keeps of each tab's work, and how it is brought back.
//
// Each tab keeps a record of its own in IndexedDB, written with strict durability after every
// edit: where the project started (a new one, or the bytes of a file opened), the journal of
// the user's steps since, and a snapshot of the form as it was on screen. The journal brings
// a project back exactly, to the last hidden digit behind a converted field; the snapshot is
// what the journal must come to, and what is put into the form field by field when the
// journal cannot be replayed (a record of another build whose rules differ). A record that
// comes back as neither is kept aside, untouched, until the user discards it.
//
// A tab is known by an id in its session storage, which outlives a reload. A tab holds a Web
// Lock named after its id while it is open: a record whose lock no tab holds is work left by
// a closed or killed browser, which the next new tab takes up.

import type { Option, Project, Zelk } from 'zelk';

/** The format of the records kept; 1 was the journal an earlier build kept in localStorage. */
export const keptFormat = 2;

/** Where a project started: a new one, or the bytes of a file opened in a unit system. */
export type Origin =
  | { kind: 'new' }
  | { kind: 'open'; name: string; bytes: Uint8Array; metric: boolean };

/** One step of the user's: what it changed, as the module was told. */
export type Step =
  | ['enter', string]
  | ['edit', string, string]
  | ['leave', string]
  | ['list', string, string]
  | ['choose', Option, boolean]
  | ['units', 'english' | 'metric']
  | ['irregularOpen']
  | ['irregularText', string, string]
  | ['irregularOption', number]
  | ['irregularSave']
  | ['irregularClose']
  | ['bytes', string]
  | ['saved', string];

/** The form as it was on screen. */
export interface FormSnapshot {
  name: string;
  changed: boolean;
  units: 'english' | 'metric';
  choices: { tailwater: string; barrel: string; profile: string };
  fields: Record<string, string>;
  lists: Record<string, string>;
  irregular: { option: number; fields: Record<string, string> } | null;
}

/** A tab's record. */
export interface KeptWork {
  format: typeof keptFormat;
  /** The module's version that wrote it. */
  build: string;
  savedAt: number;
  origin: Origin;
  steps: Step[];
  form: FormSnapshot;
  /** The file the project was opened from or last saved to, where the browser gives one. */
  handle: FileSystemFileHandle | null;
}

/** A project kept in the recent-projects list: its name and the bytes last opened or saved. */
export interface RecentProject {
  name: string;
  bytes: Uint8Array;
}

/** What came of a record: the project and how faithfully, or why nothing came back. */
export type Restoration =
  | { kind: 'exact'; project: Project; work: KeptWork }
  | { kind: 'as-shown'; project: Project; work: KeptWork; why: string }
  | { kind: 'replayed'; project: Project; work: KeptWork; why: string }
  | { kind: 'refused'; why: string; name: string };

const steps = new Set(['enter', 'edit', 'leave', 'list', 'choose', 'units', 'irregularOpen',
  'irregularText', 'irregularOption', 'irregularSave', 'irregularClose', 'bytes', 'saved']);

// --- the form and its steps ----------------------------------------------------------------

/** The snapshot of a project's form as it stands. */
export function formOf(project: Project): FormSnapshot {
  const window = project.inputWindow();
  const irregular = project.irregularWindow();
  return {
    name: project.fileName,
    changed: project.changed,
    units: window.units,
    choices: { ...window.choices },
    fields: Object.fromEntries(Object.entries(window.fields).map(([name, field]) => [name, field.text])),
    lists: Object.fromEntries(Object.entries(window.lists).map(([name, list]) => [name, list.entries[list.selected] ?? ''])),
    irregular: irregular && {
      option: irregular.option,
      fields: Object.fromEntries(Object.entries(irregular.fields).map(([name, field]) => [name, field.text])),
    },
  };
}

/** Where two snapshots differ, in words ("" when they do not). */
export function differences(shown: FormSnapshot, kept: FormSnapshot): string {
  const found: string[] = [];
  if (shown.name !== kept.name) found.push('the file name');
  if (shown.units !== kept.units) found.push('the unit system');
  for (const group of ['tailwater', 'barrel', 'profile'] as const) {
    if (shown.choices[group] !== kept.choices[group]) found.push(`the ${group} option`);
  }
  for (const [name, text] of Object.entries(kept.fields)) if (shown.fields[name] !== text) found.push(name);
  for (const [name, text] of Object.entries(kept.lists)) if (shown.lists[name] !== text) found.push(name);
  if (Boolean(shown.irregular) !== Boolean(kept.irregular)) {
    found.push('the irregular channel window');
  } else if (shown.irregular && kept.irregular) {
    if (shown.irregular.option !== kept.irregular.option) found.push('the subchannel option');
    for (const [name, text] of Object.entries(kept.irregular.fields)) {
      if (shown.irregular.fields[name] !== text) found.push(name);
    }
  }
  if (shown.changed !== kept.changed) found.push('whether it was saved');
  return found.join(', ');
}

// The irregular channel window of a step that works in it.
function shownChannel(project: Project) {
  const channel = project.shownIrregularChannel();
  if (!channel) throw new RangeError('the irregular channel window is closed');
  return channel;
}

/** Applies a step to a project as the user's edit did. */
export function applyStep(project: Project, step: Step): void {
  switch (step[0]) {
    case 'enter':
      project.fields.enter(step[1]);
      break;
    case 'edit':
      project.fields.edit(step[1], step[2]);
      break;
    case 'leave':
      project.fields.leave(step[1]);
      break;
    case 'list':
      project.lists.set(step[1], step[2]);
      break;
    case 'choose':
      project.choose(step[1], { label: step[2] });
      break;
    case 'units':
      project.units = step[1];
      break;
    case 'irregularOpen':
      project.irregularChannel();
      break;
    case 'irregularText':
      shownChannel(project).fields.set(step[1], step[2]);
      break;
    case 'irregularOption':
      shownChannel(project).option = step[1];
      break;
    case 'irregularSave':
      shownChannel(project).save();
      break;
    case 'irregularClose':
      shownChannel(project).close();
      break;
    case 'bytes':
      project.fileBytes(step[1]);
      break;
    case 'saved':
      project.saved(step[1]);
      break;
  }
}

/**
 * Adds a step to a journal: a field entered and left untouched leaves no trace (but for the
 * barrel roughness, whose leaving copies it into the outlet section's), and typing a field
 * again replaces its text.
 */
export function record(journal: Step[], step: Step): void {
  const last = journal[journal.length - 1];
  if (last && last[0] === 'enter' && step[0] === 'leave' && last[1] === step[1] && step[1] !== 'txtBoxrough') {
    journal.pop();
  } else if (last && last[0] === 'edit' && step[0] === 'edit' && last[1] === step[1]) {
    journal[journal.length - 1] = step;
  } else {
    journal.push(step);
  }
}

/** A project where an origin starts it; throws ReadError for bytes that are no project. */
export function startFrom(zelk: Zelk, origin: Origin): Project {
  if (origin.kind === 'new') return new zelk.Project();
  return zelk.open(origin.bytes, { name: origin.name, metric: origin.metric });
}

// A journal replayed on its origin; the field that had the focus when the page went away has
// it no more. Throws when a step is refused.
function replay(zelk: Zelk, origin: Origin, journal: Step[], oldSaves: boolean): Project {
  const project = startFrom(zelk, origin);
  try {
    for (const step of journal) {
      if (oldSaves && step[0] === 'saved') project.save(step[1]);
      else applyStep(project, step);
    }
    const last = journal[journal.length - 1];
    if (last && last[0] === 'enter') project.fields.leave(last[1]);
    return project;
  } catch (error) {
    project.close();
    throw error;
  }
}

// The snapshot put into the form of the project's origin, field by field as if pasted.
function putSnapshot(zelk: Zelk, origin: Origin, form: FormSnapshot): Project {
  let project: Project;
  try {
    project = startFrom(zelk, origin);
  } catch {
    project = new zelk.Project();
  }
  const attempt = (change: () => void) => {
    try {
      change();
    } catch {
      // What cannot be put is told by the comparison that follows.
    }
  };
  attempt(() => {
    if (project.units !== form.units) project.units = form.units;
  });
  // Opening the irregular channel window chooses its option: it is opened before the options.
  if (form.irregular) attempt(() => project.irregularChannel());
  for (const group of ['barrel', 'profile', 'tailwater'] as const) {
    const option = form.choices[group] as Option;
    if (project.choices[group] !== option) attempt(() => project.choose(option));
  }
  for (const [name, text] of Object.entries(form.lists)) {
    if (project.lists.has(name) && project.lists.get(name) !== text) attempt(() => project.lists.set(name, text));
  }
  for (const [name, text] of Object.entries(form.fields)) {
    if (project.fields.has(name) && project.fields.get(name) !== text) attempt(() => project.fields.paste(name, text));
  }
  if (form.irregular) {
    const { option, fields } = form.irregular;
    attempt(() => {
      const channel = project.shownIrregularChannel() ?? project.irregularChannel();
      for (const [name, text] of Object.entries(fields)) {
        if (channel.fields.has(name) && channel.fields.get(name) !== text) attempt(() => channel.fields.set(name, text));
      }
      if (option >= 1 && option <= 4) channel.option = option;
    });
  }
  attempt(() => {
    project.saved(form.name);
    if (form.changed) project.markChanged();
  });
  return project;
}

// --- records read back, however they came to be stored ---------------------------------------

const isText = (value: unknown): value is string => typeof value === 'string';
const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const isTexts = (value: unknown): value is Record<string, string> =>
  isRecord(value) && Object.values(value).every(isText);

function isStep(value: unknown): value is Step {
  return Array.isArray(value) && isText(value[0]) && steps.has(value[0]) &&
    value.slice(1).every((part) => isText(part) || typeof part === 'number' || typeof part === 'boolean');
}

function originOf(value: unknown, bytesOf: (stored: unknown) => Uint8Array | null): Origin | null {
  if (!isRecord(value)) return null;
  if (value.kind === 'new') return { kind: 'new' };
  if (value.kind !== 'open' || !isText(value.name) || typeof value.metric !== 'boolean') return null;
  const bytes = bytesOf(value.bytes);
  return bytes && { kind: 'open', name: value.name, bytes, metric: value.metric };
}

function formSnapshotOf(value: unknown): FormSnapshot | null {
  if (!isRecord(value) || !isText(value.name) || typeof value.changed !== 'boolean' ||
      (value.units !== 'english' && value.units !== 'metric') || !isTexts(value.choices) ||
      !isTexts(value.fields) || !isTexts(value.lists)) return null;
  const irregular = value.irregular;
  if (irregular !== null && !(isRecord(irregular) && typeof irregular.option === 'number' && isTexts(irregular.fields))) {
    return null;
  }
  return value as unknown as FormSnapshot;
}

/** The bytes of a base64 text, or null for anything else. */
export function bytesOfBase64(text: unknown): Uint8Array | null {
  if (!isText(text)) return null;
  try {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

const storedBytes = (value: unknown) => (value instanceof Uint8Array ? value : null);

/** A record as this build keeps it, or null when it is not one. */
export function keptWorkOf(value: unknown): KeptWork | null {
  if (!isRecord(value) || value.format !== keptFormat || !isText(value.build) ||
      typeof value.savedAt !== 'number' || !Array.isArray(value.steps) || !value.steps.every(isStep)) return null;
  const origin = originOf(value.origin, storedBytes);
  const form = formSnapshotOf(value.form);
  if (!origin || !form) return null;
  const handle = value.handle ?? null;
  return { format: keptFormat, build: value.build, savedAt: value.savedAt, origin, steps: value.steps, form,
    handle: handle as FileSystemFileHandle | null };
}

const when = (time: number) => new Date(time).toLocaleString();

/**
 * Brings a stored record back: this build's (format 2, replayed and compared with its
 * snapshot, or its snapshot put into the form), or the journal an earlier build kept
 * (format 1, replayed). Never throws.
 */
export function restore(zelk: Zelk, stored: unknown): Restoration {
  const work = keptWorkOf(stored);
  if (work) {
    const other = work.build === zelk.version ? '' : ` (kept by ZELK ${work.build}; this is ${zelk.version})`;
    let replayed: Project | null = null;
    try {
      replayed = replay(zelk, work.origin, work.steps, false);
      if (!differences(formOf(replayed), work.form)) return { kind: 'exact', project: replayed, work };
    } catch {
      // The snapshot is put into the form below.
    }
    replayed?.close();
    const project = putSnapshot(zelk, work.origin, work.form);
    const missing = differences(formOf(project), work.form);
    if (!missing) {
      return { kind: 'as-shown', project, work, why: `Its edits could not be replayed${other}, so the form was filled in as it was shown: a value converted between unit systems now holds the digits shown, not the ones behind them.` };
    }
    project.close();
    return { kind: 'refused', name: work.form.name, why: `it cannot be put back into the form${other}: ${missing}.` };
  }
  // The journal an earlier build kept: {origin: {kind, name, bytes (base64), metric}, steps}.
  if (isRecord(stored) && stored.format === undefined && Array.isArray(stored.steps)) {
    const origin = originOf(stored.origin, bytesOfBase64);
    const name = origin?.kind === 'open' ? origin.name : 'UNTITLED';
    if (!origin || !stored.steps.every(isStep)) return { kind: 'refused', name, why: 'it is damaged.' };
    try {
      const project = replay(zelk, origin, stored.steps as Step[], true);
      const form = formOf(project);
      return { kind: 'replayed', project, why: 'It was kept by an earlier version of ZELK, which kept no picture of the form to compare with: its edits were replayed. Check the project before you save it.',
        work: { format: keptFormat, build: zelk.version, savedAt: Date.now(), origin, steps: stored.steps as Step[], form, handle: null } };
    } catch (error) {
      return { kind: 'refused', name, why: `it was kept by an earlier version of ZELK and one of its edits is refused now (${error instanceof Error ? error.message : String(error)}).` };
    }
  }
  if (isRecord(stored) && typeof stored.format === 'number' && stored.format > keptFormat) {
    return { kind: 'refused', name: formSnapshotOf(stored.form)?.name ?? 'UNTITLED', why: 'it was kept by a newer version of ZELK.' };
  }
  const name = isRecord(stored) ? formSnapshotOf(stored.form)?.name ?? 'UNTITLED' : 'UNTITLED';
  return { kind: 'refused', name, why: 'it is damaged.' };
}

/** The valid entries of a stored recent-projects list (anything else is left out). */
export function recentOf(stored: unknown): RecentProject[] {
  if (!Array.isArray(stored)) return [];
  return stored.filter((item): item is RecentProject => isRecord(item) && isText(item.name) &&
    item.name.trim() !== '' && item.bytes instanceof Uint8Array);
}

/** The saved-at time of a record, in words, for the messages. */
export function keptWhen(stored: unknown): string {
  return isRecord(stored) && typeof stored.savedAt === 'number' ? when(stored.savedAt) : 'an earlier visit';
}

// --- the browser's storage ----------------------------------------------------------------

/** Why the browser did not keep something, in words that are true. */
export async function storageFailure(error: unknown): Promise<string> {
  const name = error instanceof DOMException ? error.name : '';
  if (name === 'QuotaExceededError') {
    const estimate = await navigator.storage?.estimate?.().catch(() => null);
    const used = estimate?.usage !== undefined && estimate.quota !== undefined
      ? ` (${(estimate.usage / 1e6).toFixed(1)} MB used of ${(estimate.quota / 1e6).toFixed(1)} MB)` : '';
    return `the browser's storage for this page is full${used}`;
  }
  const text = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
  return `the browser refused to store it (${text})`;
}

const tabKey = 'zelk.tab';
const refusedKey = 'zelk.refused';
const recentCount = 4;
const legacyJournal = 'zelk.journal';
const legacyRecent = 'zelk.recent';

function request<T>(operation: IDBRequest<T>): Promise<T> {
  return new Promise((done, failed) => {
    operation.onsuccess = () => done(operation.result);
    operation.onerror = () => failed(operation.error);
  });
}

function finished(transaction: IDBTransaction): Promise<void> {
  return new Promise((done, failed) => {
    transaction.oncomplete = () => done();
    transaction.onabort = () => failed(transaction.error ?? new DOMException('The write was aborted', 'AbortError'));
    transaction.onerror = () => failed(transaction.error);
  });
}

function readStorage(storage: Storage | null, key: string): unknown {
  try {
    const text = storage?.getItem(key);
    return text === null || text === undefined ? null : JSON.parse(text);
  } catch {
    return { damaged: true };
  }
}

/** A record kept aside, untouched, with why it did not come back, until the user decides. */
export interface Aside {
  key: string;
  stored: unknown;
  why: string;
}

/** What a tab finds when it starts: its id, and the record it takes up (or null). */
export interface Claim {
  tab: string;
  stored: unknown;
  /** Whether `stored` is the journal an earlier build kept in localStorage (see dropLegacy). */
  legacy: boolean;
  /** The records of this tab kept aside earlier. */
  asides: Aside[];
  /** When the storage refused this tab's record, with no write taken since (after a reload). */
  refusedAt: number | null;
}

/**
 * The browser's storage of the app: tab records, records kept aside, the recent projects.
 * Every write commits to the disk before it resolves (strict durability).
 */
export class Store {
  readonly #db: IDBDatabase;
  readonly #tabs: Storage | null;
  #tab = '';
  #keptOrigin: Origin | null = null;

  private constructor(db: IDBDatabase, tabs: Storage | null) {
    this.#db = db;
    this.#tabs = tabs;
  }

  /** Opens the database (made at the first visit); rejects when the browser keeps none. */
  static async open(name = 'zelk', tabs: Storage | null = sessionStorage): Promise<Store> {
    const opening = indexedDB.open(name, 1);
    opening.onupgradeneeded = () => {
      for (const store of ['tabs', 'origins', 'aside', 'recent']) opening.result.createObjectStore(store);
    };
    return new Store(await request(opening), tabs);
  }

  get tab(): string {
    return this.#tab;
  }

  /**
   * Takes this tab's record: after a reload its own; in a new tab the newest record that no
   * open tab holds (work left by a closed or killed browser), else the journal an earlier
   * build kept in localStorage. The tab's lock is held from then on.
   */
  async claim(): Promise<Claim> {
    let tab = this.#readTab();
    let stored: unknown = null;
    let legacy = false;
    let refusedAt: number | null = null;
    if (tab) {
      refusedAt = Number(this.#read(refusedKey)) || null;
      stored = await this.#withOrigin(tab, await this.#get('tabs', tab));
    } else {
      const held = await this.#heldTabs();
      const left = (await this.#all('tabs')).filter(([key]) => !held.has(key))
        .sort(([, a], [, b]) => savedAt(b) - savedAt(a));
      const newest = left[0];
      if (newest) {
        tab = newest[0];
        stored = await this.#withOrigin(tab, newest[1]);
      } else {
        tab = crypto.randomUUID();
        stored = readStorage(globalThis.localStorage ?? null, legacyJournal);
        legacy = stored !== null;
      }
      this.#tabs?.setItem(tabKey, tab);
    }
    this.#tab = tab;
    this.#lock(tab);
    await this.#moveLegacyRecent();
    const asides = (await this.#all('aside')).flatMap(([key, value]) =>
      key.startsWith(`${tab}/`) && isRecord(value) && isText(value.why) ? [{ key, stored: value.stored, why: value.why }] : []);
    return { tab, stored: stored ?? null, legacy, asides, refusedAt };
  }

  /** Removes the journal an earlier build kept in localStorage (once it is kept aside or taken up). */
  dropLegacy(): void {
    try {
      localStorage.removeItem(legacyJournal);
    } catch {
      // A storage that cannot be written keeps it.
    }
  }

  /** Writes this tab's record (the bytes of its origin only when the origin is new). */
  async keep(work: KeptWork): Promise<void> {
    const { origin } = work;
    const newOrigin = origin !== this.#keptOrigin;
    const transaction = this.#db.transaction(newOrigin ? ['tabs', 'origins'] : ['tabs'], 'readwrite',
      { durability: 'strict' });
    transaction.objectStore('tabs').put({ ...work, origin: origin.kind === 'open' ? { ...origin, bytes: null } : origin },
      this.#tab);
    if (newOrigin) transaction.objectStore('origins').put(origin.kind === 'open' ? origin.bytes : null, this.#tab);
    await finished(transaction);
    this.#keptOrigin = origin;
  }

  /** Keeps a record of this tab aside, untouched, with why it did not come back; its key. */
  async putAside(stored: unknown, why: string): Promise<string> {
    const key = `${this.#tab}/${Date.now()}-${Math.random().toString(36).slice(2, 8)}`;
    await this.#put('aside', key, { stored, why });
    return key;
  }

  async discardAside(key: string): Promise<void> {
    const transaction = this.#db.transaction('aside', 'readwrite', { durability: 'strict' });
    transaction.objectStore('aside').delete(key);
    await finished(transaction);
  }

  /** The names of the projects other open tabs work on. */
  async namesInOtherTabs(): Promise<string[]> {
    const held = await this.#heldTabs();
    return (await this.#all('tabs')).filter(([key]) => key !== this.#tab && held.has(key))
      .map(([, value]) => (isRecord(value) && formSnapshotOf(value.form)?.name) || '').filter(Boolean);
  }

  /** The recent projects, newest first; a damaged list reads as the entries that are sound. */
  async recent(): Promise<RecentProject[]> {
    return recentOf(await this.#get('recent', 'list').catch(() => null));
  }

  async remember(name: string, bytes: Uint8Array): Promise<void> {
    const list = (await this.recent()).filter((item) => item.name !== name);
    list.unshift({ name, bytes });
    await this.#put('recent', 'list', list.slice(0, recentCount));
  }

  // A tab record with the bytes of its origin, kept apart, put back.
  async #withOrigin(tab: string, stored: unknown): Promise<unknown> {
    if (!isRecord(stored) || !isRecord(stored.origin) || stored.origin.kind !== 'open') return stored;
    return { ...stored, origin: { ...stored.origin, bytes: await this.#get('origins', tab) } };
  }

  /**
   * Notes when the storage refused this tab's record (null: a write was taken since), in the
   * tab's session storage, which a full database does not fill.
   */
  noteRefused(time: number | null): void {
    try {
      this.#tabs?.setItem(refusedKey, time === null ? '' : String(time));
    } catch {
      // Then a reload cannot tell.
    }
  }

  #readTab(): string | null {
    return this.#read(tabKey);
  }

  #read(key: string): string | null {
    try {
      return this.#tabs?.getItem(key) || null;
    } catch {
      return null;
    }
  }

  // The tabs whose page is open: each holds its lock. Without Web Locks no tab is known open.
  async #heldTabs(): Promise<Set<string>> {
    const locks = navigator.locks ? await navigator.locks.query() : { held: [] };
    return new Set((locks.held ?? []).map((lock) => lock.name ?? '').filter((name) => name.startsWith('zelk-tab-'))
      .map((name) => name.slice('zelk-tab-'.length)));
  }

  #lock(tab: string): void {
    void navigator.locks?.request(`zelk-tab-${tab}`, () => new Promise<void>(() => {}));
  }

  async #moveLegacyRecent(): Promise<void> {
    const stored = readStorage(globalThis.localStorage ?? null, legacyRecent);
    if (stored === null) return;
    const list = Array.isArray(stored) ? stored.flatMap((item: unknown) => {
      if (!isRecord(item) || !isText(item.name)) return [];
      const bytes = bytesOfBase64(item.bytes);
      return bytes ? [{ name: item.name, bytes }] : [];
    }) : [];
    if (!(await this.#get('recent', 'list'))) await this.#put('recent', 'list', recentOf(list));
    localStorage.removeItem(legacyRecent);
  }

  async #get(store: string, key: string): Promise<unknown> {
    return request(this.#db.transaction(store, 'readonly').objectStore(store).get(key));
  }

  async #all(store: string): Promise<Array<[string, unknown]>> {
    const objects = this.#db.transaction(store, 'readonly').objectStore(store);
    const [keys, values] = await Promise.all([request(objects.getAllKeys()), request(objects.getAll())]);
    return keys.map((key, index) => [String(key), values[index]]);
  }

  async #put(store: string, key: string, value: unknown): Promise<void> {
    const transaction = this.#db.transaction(store, 'readwrite', { durability: 'strict' });
    transaction.objectStore(store).put(value, key);
    await finished(transaction);
  }
}

function savedAt(value: unknown): number {
  return isRecord(value) && typeof value.savedAt === 'number' ? value.savedAt : 0;
}
