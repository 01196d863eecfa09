// The project a browser tab works on, and what keeps it: every edit goes through here to the
// module, and is written down as a step of a journal that the browser's storage keeps. A tab
// that is reloaded or closed and opened again replays the journal on the project it started
// from (a new one, or the bytes of the file opened), and so holds the project exactly as it
// was left, to the last hidden digit behind a converted field.

import type { IrregularChannel, Option, Project, Zelk } from 'zelk';

/** Where the project started: a new one, or the bytes of a file opened in a unit system. */
type Origin =
  | { kind: 'new' }
  | { kind: 'open'; name: string; bytes: string; metric: boolean };

/** One step of the user's: what it changed, as the module was told. */
type Step =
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
  | ['saved', string];

interface Journal {
  origin: Origin;
  steps: Step[];
}

/** A project kept in the recent-projects list: its name and the bytes last opened or saved. */
export interface RecentProject {
  name: string;
  bytes: string;
}

const journalKey = 'zelk.journal';
const recentKey = 'zelk.recent';
const recentCount = 4;

export function base64Of(bytes: Uint8Array): string {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

export function bytesOfBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function readStorage<T>(key: string): T | null {
  try {
    const text = localStorage.getItem(key);
    return text === null ? null : (JSON.parse(text) as T);
  } catch {
    return null;
  }
}

function writeStorage(key: string, value: unknown): boolean {
  try {
    localStorage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    return false;
  }
}

// The irregular channel window of a step that works in it.
function shown(project: Project): IrregularChannel {
  const channel = project.shownIrregularChannel();
  if (!channel) throw new RangeError('the irregular channel window is closed');
  return channel;
}

export class Workspace {
  readonly zelk: Zelk;
  #project: Project;
  #journal: Journal;
  #pending = 0;
  /** Called after every change the workspace makes to the project. */
  onChange: () => void = () => {};
  /** Called when the browser's storage refuses the journal (full, or switched off). */
  onStorageFailure: () => void = () => {};

  constructor(zelk: Zelk) {
    this.zelk = zelk;
    this.#project = new zelk.Project();
    this.#journal = { origin: { kind: 'new' }, steps: [] };
  }

  get project(): Project {
    return this.#project;
  }

  /**
   * Takes up the project the storage kept, when there is one; true when it did. A journal
   * that can no longer be replayed (a step the form refuses) is left where it is and a new
   * project begins.
   */
  restore(): boolean {
    const journal = readStorage<Journal>(journalKey);
    if (!journal || !Array.isArray(journal.steps)) return false;
    let project: Project | null = null;
    try {
      project = this.#startFrom(journal.origin);
      for (const step of journal.steps) this.#apply(project, step);
      // The field that had the focus when the page went away has it no more.
      const last = journal.steps[journal.steps.length - 1];
      if (last && last[0] === 'enter') {
        project.fields.leave(last[1]);
        journal.steps.push(['leave', last[1]]);
      }
    } catch {
      project?.close();
      return false;
    }
    this.#project.close();
    this.#project = project;
    this.#journal = journal;
    return true;
  }

  /** New: a project with the program's defaults. */
  newProject(): void {
    this.#replace({ kind: 'new' });
  }

  /** Opens the bytes of a project file as the program opens a file; throws ReadError. */
  open(name: string, bytes: Uint8Array): void {
    const metric = this.#project.units === 'metric';
    this.#replace({ kind: 'open', name, bytes: base64Of(bytes), metric });
    this.rememberRecent(name, bytes);
  }

  /** Save As: the file's bytes; the project then carries the name and counts as unchanged. */
  save(name: string): Uint8Array {
    const bytes = this.#project.save(name);
    this.#record(['saved', name]);
    this.rememberRecent(name, bytes);
    return bytes;
  }

  // The input form's edits, one step each.
  enterField(name: string): void {
    this.#do(['enter', name]);
  }
  editField(name: string, text: string): void {
    this.#do(['edit', name, text]);
  }
  leaveField(name: string): void {
    this.#do(['leave', name]);
  }
  chooseEntry(list: string, entry: string): void {
    this.#do(['list', list, entry]);
  }
  choose(option: Option, label: boolean): void {
    this.#do(['choose', option, label]);
  }
  setUnits(units: 'english' | 'metric'): void {
    this.#do(['units', units]);
  }
  openIrregularChannel(): void {
    this.#do(['irregularOpen']);
  }
  setIrregularText(name: string, text: string): void {
    this.#do(['irregularText', name, text]);
  }
  chooseIrregularOption(option: number): void {
    this.#do(['irregularOption', option]);
  }
  saveIrregularChannel(): void {
    this.#do(['irregularSave']);
  }
  closeIrregularChannel(): void {
    this.#do(['irregularClose']);
  }

  /** Writes the journal to the storage now (before the page goes away). */
  flush(): void {
    if (this.#pending) clearTimeout(this.#pending);
    this.#pending = 0;
    if (!writeStorage(journalKey, this.#journal)) this.onStorageFailure();
  }

  /** The recent projects, newest first. */
  recentProjects(): RecentProject[] {
    const list = readStorage<RecentProject[]>(recentKey);
    return Array.isArray(list) ? list : [];
  }

  rememberRecent(name: string, bytes: Uint8Array): void {
    const list = this.recentProjects().filter((item) => item.name !== name);
    list.unshift({ name, bytes: base64Of(bytes) });
    writeStorage(recentKey, list.slice(0, recentCount));
  }

  #startFrom(origin: Origin): Project {
    if (origin.kind === 'new') return new this.zelk.Project();
    return this.zelk.open(bytesOfBase64(origin.bytes), { name: origin.name, metric: origin.metric });
  }

  #replace(origin: Origin): void {
    const project = this.#startFrom(origin);
    this.#project.close();
    this.#project = project;
    this.#journal = { origin, steps: [] };
    this.flush();
    this.onChange();
  }

  // Applies a step to the project and writes it down; a step the form refuses throws and is
  // not written.
  #do(step: Step): void {
    try {
      this.#apply(this.#project, step);
      this.#record(step);
    } finally {
      this.onChange();
    }
  }

  #record(step: Step): void {
    const steps = this.#journal.steps;
    const last = steps[steps.length - 1];
    // A field entered and left untouched leaves no trace, but for the barrel roughness,
    // whose leaving copies it into the outlet section's.
    if (last && last[0] === 'enter' && step[0] === 'leave' && last[1] === step[1] &&
        step[1] !== 'txtBoxrough') {
      steps.pop();
      this.#schedule();
      return;
    }
    // Typing a field again replaces its text: only the last text counts.
    if (last && last[0] === 'edit' && step[0] === 'edit' && last[1] === step[1]) {
      steps[steps.length - 1] = step;
    } else {
      steps.push(step);
    }
    this.#schedule();
  }

  #schedule(): void {
    if (!this.#pending) this.#pending = window.setTimeout(() => this.flush(), 250);
  }

  #apply(project: Project, step: Step): void {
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
        shown(project).fields.set(step[1], step[2]);
        break;
      case 'irregularOption':
        shown(project).option = step[1];
        break;
      case 'irregularSave':
        shown(project).save();
        break;
      case 'irregularClose':
        shown(project).close();
        break;
      case 'saved':
        project.save(step[1]);
        break;
    }
  }
}
