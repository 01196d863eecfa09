// The project a browser tab works on: every edit goes through here to the module, is written
// down as a step of the tab's journal, and the tab's record (persistence.ts) is written to the
// browser's storage at once, one write after another.

import type { Option, Project, SizingWindow, TypedEdit, Zelk } from 'zelk';
import { applyStep, formOf, keptFormat, record, startFrom, storageFailure, type KeptWork, type Origin,
  type RecentProject, type Step, type Store } from './persistence';

export class Workspace {
  readonly zelk: Zelk;
  #project: Project;
  #origin: Origin = { kind: 'new' };
  #steps: Step[] = [];
  #handle: FileSystemFileHandle | null = null;
  #store: Store | null = null;
  #recent: RecentProject[] = [];
  #writing = false;
  #again = false;
  #failing = false;
  /** Called after every change the workspace makes to the project. */
  onChange: () => void = () => {};
  /** Called when the storage refuses the tab's record, with why; once until a write succeeds. */
  onStorageFailure: (why: string) => void = () => {};

  constructor(zelk: Zelk) {
    this.zelk = zelk;
    this.#project = new zelk.Project();
  }

  get project(): Project {
    return this.#project;
  }

  /** The file the project was opened from or last saved to, where the browser gives one. */
  get handle(): FileSystemFileHandle | null {
    return this.#handle;
  }

  /** The storage this tab's work is kept in, from now on (null: none). */
  async attach(store: Store | null): Promise<void> {
    this.#store = store;
    this.#recent = (await store?.recent()) ?? [];
  }

  /** Takes up work brought back from the storage, and keeps it in this tab's record. */
  adopt(project: Project, work: KeptWork): void {
    this.#project.close();
    this.#project = project;
    this.#origin = work.origin;
    this.#steps = work.steps;
    this.#handle = work.handle;
    this.#changed();
  }

  /** New: a project with the program's defaults. */
  newProject(): void {
    this.#replace({ kind: 'new' }, null);
  }

  /** Opens the bytes of a project file as the program opens a file; throws ReadError. */
  open(name: string, bytes: Uint8Array, handle: FileSystemFileHandle | null = null): void {
    const metric = this.#project.units === 'metric';
    this.#replace({ kind: 'open', name, bytes, metric }, handle);
    void this.#remember(name, bytes);
  }

  /** The bytes Save writes; the project counts as saved only once saved() is called. */
  fileBytes(name: string): Uint8Array {
    const bytes = this.#project.fileBytes(name);
    this.#record(['bytes', name]);
    return bytes;
  }

  /** The file is written: the project carries the name, unchanged, and is a recent project. */
  saved(name: string, bytes: Uint8Array, handle: FileSystemFileHandle | null): void {
    this.#handle = handle;
    this.#do(['saved', name]);
    void this.#remember(name, bytes);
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

  /**
   * "Use This Size": types the candidate the sizing window has selected into the form, and
   * writes down each edit it made as the user's own (a refusal writes down those before it).
   */
  useSize(sizing: SizingWindow): void {
    let edits: TypedEdit[];
    try {
      edits = sizing.use();
    } catch (error) {
      this.#recordEdits((error as { edits?: TypedEdit[] }).edits ?? []);
      throw error;
    }
    this.#recordEdits(edits);
  }

  /** The recent projects, newest first. */
  recentProjects(): RecentProject[] {
    return this.#recent;
  }

  /** The names of the projects open in the browser's other tabs. */
  async namesInOtherTabs(): Promise<string[]> {
    return (await this.#store?.namesInOtherTabs().catch(() => [])) ?? [];
  }

  /** The record being written, and any change after it, reach the storage. */
  async settled(): Promise<void> {
    while (this.#writing) await new Promise((done) => setTimeout(done, 5));
  }

  #replace(origin: Origin, handle: FileSystemFileHandle | null): void {
    const project = startFrom(this.zelk, origin);
    this.#project.close();
    this.#project = project;
    this.#origin = origin;
    this.#steps = [];
    this.#handle = handle;
    this.#changed();
  }

  // Applies a step to the project and writes it down; a step the form refuses throws and is
  // not written.
  #do(step: Step): void {
    try {
      applyStep(this.#project, step);
      this.#record(step);
    } finally {
      this.onChange();
    }
  }

  // Typed edits as the steps the user's own edits are written down as.
  #recordEdits(edits: TypedEdit[]): void {
    if (edits.length === 0) return;
    for (const edit of edits) {
      if (edit.kind === 'option') {
        record(this.#steps, ['choose', edit.name, false]);
      } else if (edit.kind === 'list') {
        record(this.#steps, ['list', edit.name, edit.text]);
      } else {
        record(this.#steps, ['enter', edit.name]);
        record(this.#steps, ['edit', edit.name, edit.text]);
        record(this.#steps, ['leave', edit.name]);
      }
    }
    this.#changed();
  }

  #record(step: Step): void {
    record(this.#steps, step);
    this.#changed();
  }

  #changed(): void {
    this.onChange();
    void this.#keep();
  }

  // One write at a time: a change during a write is written right after it.
  async #keep(): Promise<void> {
    if (!this.#store) return;
    if (this.#writing) {
      this.#again = true;
      return;
    }
    this.#writing = true;
    try {
      do {
        this.#again = false;
        const work: KeptWork = { format: keptFormat, build: this.zelk.version, savedAt: Date.now(),
          origin: this.#origin, steps: [...this.#steps], form: formOf(this.#project), handle: storable(this.#handle) };
        try {
          await this.#store.keep(work);
          if (this.#failing) this.#store.noteRefused(null);
          this.#failing = false;
        } catch (error) {
          if (!this.#failing) {
            this.#store.noteRefused(work.savedAt);
            this.onStorageFailure(await storageFailure(error));
          }
          this.#failing = true;
        }
      } while (this.#again);
    } finally {
      this.#writing = false;
    }
  }

  async #remember(name: string, bytes: Uint8Array): Promise<void> {
    this.#recent = [{ name, bytes }, ...this.#recent.filter((item) => item.name !== name)].slice(0, 4);
    try {
      await this.#store?.remember(name, bytes);
    } catch (error) {
      if (!this.#failing) this.onStorageFailure(await storageFailure(error));
    }
  }
}

// A handle the storage can keep: the browser's own (a stand-in for one is not kept).
function storable(handle: FileSystemFileHandle | null): FileSystemFileHandle | null {
  return typeof FileSystemFileHandle === 'function' && handle instanceof FileSystemFileHandle ? handle : null;
}
