// ZELK in the browser: the program's windows as views of one project in the module, one
// view on the page at a time, with the windows that are open listed above it. The rules of
// the forms are the module's; this file asks the user what the program asks, moves between
// the windows as the program's buttons do, and keeps files, storage and printing.

import { AnalysisError, CheckError, ZelkError } from 'zelk';
import type { Paper, SizingCriteria, SizingRecord, Zelk } from 'zelk';
import { inputBox, message, type Answer } from './dialogs';
import { h } from './dom';
import { blobOf, canWriteFiles, download, pickFile, pickSaveFile, pngOfSvg, readChosen, saveFile, writeFile,
  type ChosenFile } from './files';
import { MenuBar, type Menu, type MenuEntry } from './menubar';
import { choosePaper, paperSetting } from './paper';
import { keptWhen, restore, type Aside, type Store } from './persistence';
import { InputFormView } from './views/input-form';
import { IrregularChannelView } from './views/irregular-channel';
import { ProfilePlotView, RatingCurveView } from './views/pictures';
import { AnalysisView, RatingTableView, type CurveKind } from './views/results';
import { SizingView, type SearchProgress } from './views/sizing';
import { AboutView, HelpView, ReportView } from './views/texts';
import { SearchFailure, SizingSearcher } from './sizing-search';
import { Workspace } from './workspace';

export type ViewName = 'input' | 'irregular' | 'analysis' | 'table' | 'profile' | 'curve' | 'report' | 'help' | 'about' |
  'sizing';
type ReportKind = 'input' | 'output' | 'table' | 'sizing';

interface AppWindow {
  title: string;
  /** What the window list calls it. */
  listName: string;
  menu: MenuBar;
  body: HTMLElement;
  open: boolean;
  /** The window shown when this one closes: the one that opened it. */
  opener: ViewName;
}

const projectTypes = '.zlk';
// The print job (and PDF) names of the reports and plots, as the desktop names them.
const printNames: Record<ReportKind | 'profile' | 'curve', string> = {
  input: 'Input data', output: 'Analysis output', table: 'Rating table', profile: 'Profile plot', curve: 'Rating curve',
  sizing: 'Sizing',
};
const downloadNoteKey = 'zelk.told-download';
const refusedSince = (time: number) => `The browser's storage refused this tab's edits from ${new Date(time).toLocaleString()} on:`;

export class App {
  readonly workspace: Workspace;
  readonly #windows = new Map<ViewName, AppWindow>();
  readonly #list = h('nav', { class: 'window-list', 'aria-label': 'Open windows' });
  readonly #heading = h('h1', { id: 'window-title' });
  readonly #main = h('main', { 'aria-labelledby': 'window-title' });
  readonly #status = h('p', { class: 'sr-only', role: 'status' });
  readonly #input: InputFormView;
  readonly #irregular: IrregularChannelView;
  readonly #analysis: AnalysisView;
  readonly #table: RatingTableView;
  readonly #profile: ProfilePlotView;
  readonly #curve: RatingCurveView;
  readonly #report: ReportView;
  readonly #sizing: SizingView;
  readonly #searcher: SizingSearcher;
  #current: ViewName = 'input';
  #curveKind: CurveKind = 'headwater';
  #reportKind: ReportKind = 'input';
  #refreshing = false;
  #toldStorage = false;
  #progress: SearchProgress | null = null;

  constructor(zelk: Zelk, root: HTMLElement, wasmBytes: () => Promise<Uint8Array>) {
    this.workspace = new Workspace(zelk);
    this.#searcher = new SizingSearcher(wasmBytes);
    const c = zelk.layout.captions;
    const caption = (key: string) => c[key] ?? key;

    const { workspace } = this;
    const captions = zelk.layout.captions;
    this.#input = new InputFormView({
      enterField: (name) => this.act(() => workspace.enterField(name)),
      editField: (name, text) => this.act(() => workspace.editField(name, text)),
      pasteField: (name, pasted, outside) => this.#paste(name, pasted, outside),
      leaveField: (name) => this.act(() => workspace.leaveField(name)),
      keyOutcome: (name, key) => workspace.project.fields.keyOutcome(name, key),
      textRefusal: (name, text) => workspace.project.fields.textRefusal(name, text),
      refuseText: (input, refusal) => {
        this.beep(input);
        this.refresh();
        void message(refusal);
      },
      listKeyOutcome: (name, key) => workspace.project.lists.keyOutcome(name, key),
      chooseEntry: (list, entry) => this.act(() => workspace.chooseEntry(list, entry)),
      choose: (option, label) => this.act(() => workspace.choose(option, label)),
      runAnalysis: (kind) => void this.runAnalysis(kind),
      openIrregularChannel: () => this.openIrregularChannel(),
      beep: (input) => this.beep(input),
    }, zelk.layout);
    this.#irregular = new IrregularChannelView({
      setText: (name, text) => this.act(() => workspace.setIrregularText(name, text)),
      chooseOption: (option) => this.act(() => workspace.chooseIrregularOption(option)),
      checkCoordinateCount: () => void this.checkCoordinateCount(),
      save: () => void this.saveIrregularChannel(),
      close: () => void this.closeIrregularChannel(),
    }, captions);
    this.#analysis = new AnalysisView({
      openProfile: () => this.openProfile(),
      exportHy8: () => void this.exportHy8(),
      returnFromAnalysis: (afterDesign) => this.returnFromAnalysis(afterDesign),
    }, captions);
    this.#table = new RatingTableView({
      analyseRow: (row) => void this.analyseRow(row),
      openRatingCurve: (kind) => this.openRatingCurve(kind),
      returnToInput: () => this.returnToInput(),
    }, captions);
    const savePicture = (svg: string, name: string) => void this.savePicture(svg, name);
    this.#profile = new ProfilePlotView({ savePicture, back: () => this.closeWindow('profile') }, captions);
    this.#curve = new RatingCurveView({ savePicture, back: () => this.closeWindow('curve') }, captions);
    this.#report = new ReportView({
      print: () => void this.printReport(this.#reportKind),
      choosePaper: (paper) => void this.choosePaper(paper),
    });
    const sizing = () => workspace.project.sizingWindow();
    this.#sizing = new SizingView({
      setText: (name, text) => this.#onSizing(() => sizing().setText(name, text)),
      setJumpInBarrel: (on) => this.#onSizing(() => sizing().setJumpInBarrel(on)),
      chooseShapes: (entry) => this.#onSizing(() => sizing().chooseShapes(entry)),
      chooseInlets: (entry) => this.#onSizing(() => sizing().chooseInlets(entry)),
      chooseSizeList: () => void this.chooseSizeList(),
      standardSizes: () => this.#onSizing(() => sizing().standardSizes(), true),
      search: () => void this.searchSizes(),
      cancel: () => this.#searcher.cancel(),
      sortBy: (column) => this.#onSizing(() => sizing().sortBy(column), true, true),
      select: (row) => this.#onSizing(() => sizing().select(row)),
      use: () => void this.useSize(),
      preview: () => void this.previewReport('sizing'),
      print: () => void this.printReport('sizing'),
      close: () => this.closeWindow('sizing'),
      tableText: () => sizing().tableText(),
    }, captions);
    const help = new HelpView(zelk.helpText, caption('help.heading'));
    const about = new AboutView(() => this.closeWindow('about'), zelk.aboutText, caption('about.ok'));

    const units = (window: 'input' | 'analysis' | 'table'): MenuEntry[] => (['english', 'metric'] as const).map((system) => ({
      caption: caption(`menu.${system}`),
      checked: () => this.#unitsOf(window) === system,
      action: () => this.#chooseUnits(window, system),
    }));
    const helpMenu: Menu = { caption: caption('menu.help'), action: () => this.show('help') };

    this.#add('input', 'ZELK : UNTITLED', 'Input', this.#input.element, [
      { caption: caption('menu.file'), items: () => [
        { caption: caption('input.new'), action: () => void this.newProject() },
        { caption: caption('input.open'), action: () => void this.openProject() },
        { caption: caption('input.save'), action: () => void this.save() },
        { caption: caption('input.saveAs'), action: () => void this.saveAs() },
        'separator',
        ...this.#recentEntries(),
        { caption: caption('menu.preview'), action: () => void this.previewReport('input') },
        { caption: caption('menu.print'), action: () => void this.printReport('input') },
        'separator',
        { caption: caption('menu.exit'), action: () => void this.exit() },
      ] },
      { caption: caption('menu.unit'), items: () => units('input') },
      { caption: caption('menu.size'), items: [{ caption: caption('input.sizeCulvert'), action: () => this.openSizing() }] },
      helpMenu,
      { caption: caption('menu.about'), action: () => this.show('about') },
    ]);
    this.#add('irregular', caption('irregular.title'), 'Irregular channel', this.#irregular.element, []);
    // The result windows' menus: their report, their return, their unit switch.
    const resultMenu = (window: 'analysis' | 'table', report: ReportKind, back: () => void, unitMenu: string): Menu[] => [
      { caption: caption('menu.file'), items: [
        { caption: caption('menu.preview'), action: () => void this.previewReport(report) },
        { caption: caption('menu.print'), action: () => void this.printReport(report) },
        'separator',
        { caption: caption('menu.return'), action: back },
        { caption: caption('menu.exit'), action: () => void this.exit() },
      ] },
      { caption: caption(unitMenu), items: () => units(window) },
      helpMenu,
    ];
    this.#add('analysis', caption('output.title'), 'Analysis', this.#analysis.element,
      resultMenu('analysis', 'output', () => this.returnToTable(), 'menu.unit'));
    this.#add('table', caption('table.title'), 'Rating table', this.#table.element,
      resultMenu('table', 'table', () => this.returnToInput(), 'menu.units'));
    const pictureMenu = (picture: 'profile' | 'curve'): Menu[] => [
      { caption: caption('menu.file'), items: [
        { caption: caption('menu.print'), action: () => this.printPicture(picture) },
        'separator',
        { caption: caption('menu.return'), action: () => this.closeWindow(picture) },
      ] },
      helpMenu,
    ];
    this.#add('profile', caption('plot.title'), 'Profile plot', this.#profile.element, pictureMenu('profile'));
    this.#add('curve', caption('plot.title'), 'Rating curve', this.#curve.element, pictureMenu('curve'));
    this.#add('report', caption('preview.title'), 'Preview', this.#report.element, [
      { caption: caption('menu.close'), action: () => this.closeWindow('report') },
    ]);
    this.#add('help', caption('help.title'), 'Help', help.element, [
      { caption: caption('menu.file'), items: [{ caption: caption('menu.exit'), action: () => this.closeWindow('help') }] },
    ]);
    this.#add('about', caption('about.title'), 'About', about.element, []);
    this.#add('sizing', caption('sizing.title'), 'Sizing', this.#sizing.element, []);
    (this.#windows.get('input') as AppWindow).open = true;

    root.replaceChildren(h('header', {}, h('p', { class: 'program' }, 'ZELK'), this.#list), this.#main,
      this.#status, h('div', { id: 'print-area', 'aria-hidden': 'true' }));
    this.workspace.onChange = () => this.refresh();
    this.workspace.onStorageFailure = (why) => {
      if (this.#toldStorage) return;
      this.#toldStorage = true;
      void message(`This tab's work is not kept by the browser: ${why}. Save the project to keep it.`);
    };
    this.#listenToPage();
  }

  /**
   * Takes up the work the browser kept for this tab (or left by a browser that was closed or
   * killed), then shows the input form, and says plainly what came back and what did not.
   */
  async start(store: Promise<Store>): Promise<void> {
    let opened: Store;
    try {
      opened = await store;
    } catch (error) {
      await this.workspace.attach(null);
      this.show('input');
      void message(`This browser keeps no work for this page (${error instanceof Error ? error.message : String(error)}). Save the project to keep it.`);
      return;
    }
    const claim = await opened.claim();
    await this.workspace.attach(opened);
    const questions = [...claim.asides];
    if (claim.stored !== null) {
      const restored = restore(this.workspace.zelk, claim.stored);
      const kept = `The work this tab kept (${restored.kind === 'refused' ? restored.name : restored.project.fileName}, ${keptWhen(claim.stored)})`;
      if (restored.kind === 'refused') {
        const why = `${kept} cannot be brought back: ${restored.why}`;
        questions.push({ key: await opened.putAside(claim.stored, why), stored: claim.stored, why });
        // This tab's record starts again from the new project shown.
        this.workspace.newProject();
      } else {
        if (restored.kind !== 'exact') {
          const why = `${kept} is shown. ${restored.why}`;
          questions.push({ key: await opened.putAside(claim.stored, why), stored: claim.stored, why });
        }
        this.workspace.adopt(restored.project, restored.work);
        const project = this.workspace.project;
        if (project.shownIrregularChannel()) (this.#windows.get('irregular') as AppWindow).open = true;
        if (claim.refusedAt !== null && claim.refusedAt >= restored.work.savedAt) {
          // What is shown is older than what was on screen: said so, not claimed restored.
          questions.unshift({ key: '', stored: null, why: `${refusedSince(claim.refusedAt)} ${project.fileName} is shown as it was last kept, ${keptWhen(claim.stored)}.` });
        } else if (restored.kind === 'exact') {
          this.#say(`${project.changed ? 'Unsaved changes to' : 'The project'} ${project.fileName} restored.`);
        }
      }
    }
    if (claim.stored === null && claim.refusedAt !== null) {
      questions.unshift({ key: '', stored: null, why: `${refusedSince(claim.refusedAt)} none of them could be kept.` });
    }
    // The form shows once it holds what came back: nothing typed before is lost.
    this.show('input');
    if (claim.legacy) opened.dropLegacy();
    void this.#askAboutAsides(opened, questions);
  }

  /** Runs a change and shows its outcome; a refused edit is told with its message. */
  act(change: () => void): void {
    try {
      change();
    } catch (error) {
      void this.#tell(error);
    }
    this.refresh();
  }

  refresh(): void {
    if (this.#refreshing) return;
    this.#refreshing = true;
    try {
      const project = this.workspace.project;
      const input = project.inputWindow();
      (this.#windows.get('input') as AppWindow).title = input.title;
      this.#input.refresh(input);
      const irregular = project.irregularWindow();
      const irregularWindow = this.#windows.get('irregular') as AppWindow;
      if (irregular) this.#irregular.refresh(irregular);
      else if (irregularWindow.open) this.closeWindow('irregular');
      this.#showTitle();
    } finally {
      this.#refreshing = false;
    }
  }

  /** Shows a window, opening it (the window shown before is its opener). */
  show(view: ViewName): void {
    const entry = this.#windows.get(view) as AppWindow;
    if (!entry.open && view !== this.#current) entry.opener = this.#current;
    entry.open = true;
    this.#current = view;
    if (view === 'analysis') this.#analysis.refresh(this.workspace.project.analysisWindow());
    if (view === 'table') this.#table.refresh(this.workspace.project.tableWindow());
    this.#main.replaceChildren(this.#heading, entry.menu.element, entry.body);
    this.#main.className = `view-${view}`;
    this.refresh();
    this.#heading.focus({ preventScroll: true });
    this.#main.scrollTop = 0;
    window.scrollTo(0, 0);
  }

  /** Closes a window; when it was shown, the window that opened it is shown (if still open). */
  closeWindow(view: ViewName): void {
    const entry = this.#windows.get(view) as AppWindow;
    entry.open = false;
    if (this.#current !== view) {
      this.#showTitle();
      return;
    }
    const opener = this.#windows.get(entry.opener);
    this.show(opener?.open ? entry.opener : 'input');
  }

  // --- the File menu ------------------------------------------------------------------

  async newProject(): Promise<void> {
    if (!(await this.#readyToLeave('new', () => this.saveAs()))) return;
    this.#closeResults();
    this.workspace.newProject();
    this.show('input');
  }

  async openProject(): Promise<void> {
    if (!(await this.#readyToLeave('open', () => this.save()))) return;
    let chosen: ChosenFile | null;
    try {
      chosen = await pickFile(projectTypes, 'ZELK Files');
    } catch (error) {
      await message(`The file could not be read: ${error instanceof Error ? error.message : String(error)}`);
      return;
    }
    if (chosen) await this.#openChosen(chosen);
  }

  /** Opens a project file dropped on the page, after the same question as Open. */
  async openDropped(file: File): Promise<void> {
    if (!(await this.#readyToLeave('open', () => this.save()))) return;
    await this.#openChosen(await readChosen(file));
  }

  async openRecent(name: string, bytes: Uint8Array): Promise<void> {
    if (!(await this.#readyToLeave('open', () => this.save()))) return;
    await this.#openChosen({ name, bytes });
  }

  /**
   * Save: to the file the project was opened from or last saved to, without asking, where
   * the browser can write it; an untitled project asks for its file first. True when the
   * file was written.
   */
  async save(): Promise<boolean> {
    return this.#saveTo(!this.workspace.project.untitled);
  }

  async saveAs(): Promise<boolean> {
    return this.#saveTo(false);
  }

  /** Exit: asks about unsaved changes, then closes every window but the input form's. */
  async exit(): Promise<void> {
    if (!(await this.#readyToLeave('exit', () => this.save()))) return;
    this.#closeResults();
    for (const [name, entry] of this.#windows) if (name !== 'input') entry.open = false;
    this.show('input');
    this.#say('The program\'s windows are closed; the project stays in this tab.');
  }

  // --- runs and result windows --------------------------------------------------------

  async runAnalysis(kind: 'design' | 'range'): Promise<void> {
    const project = this.workspace.project;
    let warnings: string[];
    try {
      warnings = (kind === 'design' ? project.design() : project.range()).warnings;
    } catch (error) {
      await this.#tell(error);
      if (error instanceof CheckError && error.field) this.#input.focusField(error.field);
      this.refresh();
      return;
    }
    // The plots and the preview of the run before.
    this.#closeWindows(['profile', 'curve', 'report']);
    this.show(kind === 'design' ? 'analysis' : 'table');
    this.#say(kind === 'design' ? 'Design discharge analysed.' : 'Range of discharges analysed.');
    if (warnings.length) await message(warnings.join('\r\r'), { title: 'ZELK Warning' });
  }

  async analyseRow(row: number): Promise<void> {
    let warnings: string[];
    try {
      warnings = this.workspace.project.analyseRow(row).warnings;
    } catch (error) {
      await this.#tell(error);
      return;
    }
    this.#closeWindows(['profile', 'report']);
    this.show('analysis');
    if (warnings.length) await message(warnings.join('\r\r'), { title: 'ZELK Warning' });
  }

  /** The analysis window's return button: to the input form after a design run, else the table. */
  returnFromAnalysis(afterDesign: boolean): void {
    this.closeWindow('analysis');
    this.show(afterDesign ? 'input' : 'table');
    this.workspace.project.returnToInputUnits();
  }

  /** "&Return" of the analysis window: the rating table in every case. */
  returnToTable(): void {
    this.closeWindow('analysis');
    this.show('table');
    this.workspace.project.returnToInputUnits();
  }

  returnToInput(): void {
    this.closeWindow('table');
    this.show('input');
    this.workspace.project.returnToInputUnits();
  }

  openProfile(): void {
    try {
      this.#profile.refresh(this.workspace.project.profileView());
      this.show('profile');
    } catch (error) {
      void this.#tell(error);
    }
  }

  openRatingCurve(kind: CurveKind): void {
    try {
      this.#curveKind = kind;
      this.#curve.refresh(this.workspace.project.ratingCurveView(kind), kind);
      this.show('curve');
    } catch (error) {
      void this.#tell(error);
    }
  }

  async savePicture(svg: string, name: string): Promise<void> {
    try {
      if (name.endsWith('.png')) {
        await saveFile(name, await pngOfSvg(svg), 'PNG picture', '.png');
      } else {
        await saveFile(name, new Blob([svg], { type: 'image/svg+xml' }), 'SVG picture', '.svg');
      }
    } catch (error) {
      await message(`The picture could not be saved: ${error instanceof Error ? error.message : String(error)}`);
    }
  }

  /** The HY-8 energy-dissipator files of the analysis shown, as two downloads. */
  async exportHy8(): Promise<void> {
    const c = this.workspace.zelk.layout.captions;
    const answer = await inputBox(c['hy8.question'] ?? '', { value: c['hy8.defaultName'] ?? 'ZELK' });
    if (!answer) return;
    try {
      const files = this.workspace.project.hy8OfAnalysis(answer);
      download(`${files.name}.INP`, blobOf(files.input));
      download(`${files.name}.PC`, blobOf(files.performance));
      await message(`The two files ${files.name}.INP and ${files.name}.PC were downloaded: they are where this browser ` +
        `puts downloads (usually the Downloads folder).\r\r${files.instructions}`, { buttons: ['OK'] });
    } catch (error) {
      await this.#tell(error);
    }
  }

  // --- the irregular channel window ---------------------------------------------------

  openIrregularChannel(): void {
    this.act(() => this.workspace.openIrregularChannel());
    this.show('irregular');
  }

  async checkCoordinateCount(): Promise<void> {
    this.#irregular.commitTyping();
    const channel = this.workspace.project.shownIrregularChannel();
    for (const text of channel?.checkCoordinateCount() ?? []) await message(text);
  }

  async saveIrregularChannel(): Promise<void> {
    this.#irregular.commitTyping();
    try {
      this.workspace.saveIrregularChannel();
    } catch (error) {
      await this.#tell(error);
      return;
    }
    this.closeWindow('irregular');
  }

  async closeIrregularChannel(): Promise<void> {
    this.#irregular.commitTyping();
    this.act(() => this.workspace.closeIrregularChannel());
    this.closeWindow('irregular');
  }

  // --- the sizing window --------------------------------------------------------------

  /** "Size the Culvert...": the sizing window, its unit labels those of the input form. */
  openSizing(): void {
    const window = this.workspace.project.sizingWindow();
    this.#sizing.refresh(window.view(), this.#progress, { table: true });
    this.show('sizing');
  }

  /**
   * "Size": the search the criteria ask for, on the project as the input form holds it now,
   * in the worker, with its progress; the page stays live meanwhile and Cancel ends it.
   */
  async searchSizes(): Promise<void> {
    if (this.#searcher.isSearching) return;
    const project = this.workspace.project;
    const window = project.sizingWindow();
    let criteria: SizingCriteria;
    let bytes: Uint8Array;
    try {
      criteria = window.criteria();
      bytes = project.formBytes();
    } catch (error) {
      await this.#tell(error);
      return;
    }
    this.#progress = { done: 0, total: 0 };
    this.#sizing.refresh(window.view(), this.#progress);
    this.#sizing.focusCancel();
    let record: SizingRecord;
    try {
      record = await this.#searcher.run(bytes, project.units === 'metric', project.fileName, criteria,
        (done, total) => {
          this.#progress = { done, total };
          this.#sizing.showProgress(this.#progress);
        });
    } catch (error) {
      this.#progress = null;
      if (this.workspace.project !== project) return;
      this.#sizing.refresh(window.view(), null);
      if (error instanceof DOMException && error.name === 'AbortError') {
        this.#sizing.say(this.workspace.zelk.layout.captions['sizing.cancelled'] ?? '');
        this.#sizing.focusSearch();
      } else {
        await message(error instanceof SearchFailure || error instanceof Error ? error.message : String(error));
      }
      return;
    }
    this.#progress = null;
    // A project opened or made new meanwhile has a sizing window of its own.
    if (this.workspace.project !== project) return;
    window.show(record);
    this.#closeWindows(['report']);
    const shown = window.view();
    this.#sizing.refresh(shown, null, { table: true });
    performance.mark('zelk-sizing-shown');
    this.#say(shown.summary);
    if (this.#current === 'sizing') this.#sizing.focusTable();
  }

  /** "Own Sizes...": a size list chosen with the file picker. */
  async chooseSizeList(): Promise<void> {
    let chosen: ChosenFile | null;
    try {
      chosen = await pickFile('.csv', 'Size Lists');
    } catch (error) {
      await message(`The file could not be read: ${error instanceof Error ? error.message : String(error)}`);
      return;
    }
    if (chosen) this.#onSizing(() => this.workspace.project.sizingWindow().setSizeList(chosen.bytes, chosen.name), true);
  }

  /** "Use This Size": the candidate selected typed into the input form, each edit kept. */
  async useSize(): Promise<void> {
    if (this.#searcher.isSearching) return;
    try {
      this.workspace.useSize(this.workspace.project.sizingWindow());
    } catch (error) {
      await this.#tell(error);
      return;
    }
    this.#say('The size is typed into the input form.');
    this.show('input');
  }

  // --- reports and printing -----------------------------------------------------------

  async previewReport(kind: ReportKind): Promise<void> {
    const report = await this.#reportOf(kind);
    if (!report) return;
    this.#reportKind = kind;
    const entry = this.#windows.get('report') as AppWindow;
    const titles: Record<ReportKind, string> = { input: 'preview.title', output: 'preview.title', table: 'previewTable.title',
      sizing: 'previewSizing.title' };
    entry.title = this.workspace.zelk.layout.captions[titles[kind]] ?? '';
    this.#report.refresh(report.svg, paperSetting());
    // A preview opened again from another window returns there.
    if (this.#current !== 'report') entry.open = false;
    this.show('report');
  }

  /** The paper of the preview and of printing, kept for the next visit: the preview shown on it. */
  async choosePaper(paper: Paper): Promise<void> {
    choosePaper(paper);
    if (this.#current !== 'report') return;
    const report = await this.#reportOf(this.#reportKind);
    if (report) this.#report.refresh(report.svg, paper);
  }

  /** Prints a report through the browser's print dialog: one page of the paper set. */
  async printReport(kind: ReportKind): Promise<void> {
    const report = await this.#reportOf(kind);
    if (report) this.#print(report.svg, report.landscape, kind);
  }

  printPicture(picture: 'profile' | 'curve'): void {
    try {
      const project = this.workspace.project;
      const view = picture === 'profile' ? project.profileView() : project.ratingCurveView(this.#curveKind);
      this.#print(view.svg, true, picture);
    } catch (error) {
      void this.#tell(error);
    }
  }

  /** A refused key: the program beeps; here the field flashes and the refusal is told. */
  beep(input: HTMLElement): void {
    input.classList.remove('refused');
    void input.offsetWidth;
    input.classList.add('refused');
  }

  // --- inside -------------------------------------------------------------------------

  // A change of the sizing window: refused ones told; the window shown again where it shows
  // what changed (`table`: the table built again).
  #onSizing(change: () => void, shown = false, table = false): void {
    try {
      change();
    } catch (error) {
      void this.#tell(error);
    }
    if (shown) this.#sizing.refresh(this.workspace.project.sizingWindow().view(), this.#progress, { table });
  }

  #add(name: ViewName, title: string, listName: string, body: HTMLElement, menus: Menu[]): void {
    const menu = new MenuBar(`Menu of ${listName}`, menus);
    this.#windows.set(name, { title, listName, menu, body, open: false, opener: 'input' });
  }

  #showTitle(): void {
    const current = this.#windows.get(this.#current) as AppWindow;
    this.#heading.textContent = current.title;
    this.#heading.setAttribute('tabindex', '-1');
    document.title = current.title;
    this.#list.replaceChildren(...[...this.#windows].filter(([, entry]) => entry.open).map(([name, entry]) => {
      const button = h('button', { type: 'button', 'aria-current': name === this.#current ? 'page' : undefined },
        entry.listName);
      button.addEventListener('click', () => this.show(name));
      return button;
    }));
  }

  #unitsOf(window: 'input' | 'analysis' | 'table'): string {
    const project = this.workspace.project;
    if (window === 'input') return project.units;
    return (window === 'analysis' ? project.analysisWindow() : project.tableWindow())?.units ?? '';
  }

  #chooseUnits(window: 'input' | 'analysis' | 'table', units: 'english' | 'metric'): void {
    if (window === 'input') {
      this.act(() => this.workspace.setUnits(units));
      return;
    }
    try {
      this.workspace.project.resultUnits(window, units);
    } catch (error) {
      void this.#tell(error);
    }
    this.show(window);
  }

  #recentEntries(): MenuEntry[] {
    const recent = this.workspace.recentProjects();
    if (!recent.length) return [];
    return [...recent.map((item, index) => ({
      caption: `&${index + 1} ${item.name}`,
      action: () => void this.openRecent(item.name, item.bytes),
    })), 'separator' as const];
  }

  async #openChosen(chosen: ChosenFile): Promise<void> {
    try {
      this.workspace.open(chosen.name, chosen.bytes, chosen.handle ?? null);
    } catch (error) {
      void this.#tell(error);
      return;
    }
    this.#closeResults();
    this.show('input');
    this.#say(`${chosen.name} opened.`);
    if ((await this.workspace.namesInOtherTabs()).includes(chosen.name)) {
      await message(`${chosen.name} is open in another tab of this browser as well. Each tab keeps its own work: ` +
        'what one tab saves does not change the other, and the file holds what was saved last.');
    }
  }

  // A paste into a number field: what its rules make of it, or null after saying why not.
  #paste(name: string, pasted: string, outside: string): string | null {
    const outcome = this.workspace.project.fields.pasteOutcome(name, pasted, outside);
    if ('text' in outcome) return outcome.text;
    void message(outcome.refused);
    return null;
  }

  // Asks, one after another, what to do with work kept aside (kept until it is discarded);
  // an entry without a key is only told.
  async #askAboutAsides(store: Store, asides: Aside[]): Promise<void> {
    for (const aside of asides) {
      if (!aside.key) {
        await message(aside.why);
        continue;
      }
      const answer = await message(`${aside.why}\n\nThe work as it was stored is kept aside until you discard it.`,
        { buttons: ['Keep it stored', 'Discard it'] });
      if (answer === 'Discard it') await store.discardAside(aside.key).catch(() => {});
    }
  }

  // Before New, Open and Exit: the irregular channel window's edits settled, then the
  // command's save question, Yes saving as `saveOnYes` does; false when the user cancels or
  // the save does not happen.
  async #readyToLeave(command: 'new' | 'open' | 'exit', saveOnYes: () => Promise<boolean>): Promise<boolean> {
    if (!(await this.#settleIrregularEdits())) return false;
    const question = this.workspace.project.saveQuestion(command);
    if (!question) return true;
    const answer = await message(question, { buttons: ['Yes', 'No', 'Cancel'] });
    if (answer === 'Cancel') return false;
    return answer === 'No' || saveOnYes();
  }

  // Edits in the irregular channel window that are not stored: stored or dropped as the
  // user says before a command replaces the project; false when the user cancels.
  async #settleIrregularEdits(): Promise<boolean> {
    this.#irregular.commitTyping();
    const window = this.workspace.project.irregularWindow();
    if (!window?.unstoredEdits) return true;
    const answer: Answer = await message(
      'The irregular channel window holds changes that have not been stored.\nStore them in the project before going on?',
      { buttons: ['Yes', 'No', 'Cancel'] });
    if (answer === 'Cancel') return false;
    if (answer === 'No') return true;
    try {
      this.workspace.saveIrregularChannel();
    } catch (error) {
      await this.#tell(error);
      return false;
    }
    this.closeWindow('irregular');
    return true;
  }

  // Save (`toKnownFile`: to the project's file, where there is one) and Save As. The project
  // counts as saved only once its file is written: a dialog cancelled, or a write that
  // fails, leaves it unsaved (and says why).
  async #saveTo(toKnownFile: boolean): Promise<boolean> {
    const project = this.workspace.project;
    let name = project.untitled ? 'untitled.zlk' : project.fileName;
    const writable = canWriteFiles();
    if (!writable) {
      if (!toKnownFile) {
        const given = await inputBox('Save the project as', { title: 'Save As', value: name });
        if (given === null || !given.trim()) return false;
        name = given.trim();
        if (!/\.[^./\\]+$/.test(name)) name += '.zlk';
      }
    }
    let bytes: Uint8Array;
    try {
      bytes = this.workspace.fileBytes(name);
    } catch (error) {
      await this.#tell(error);
      return false;
    }
    let handle = toKnownFile ? this.workspace.handle : null;
    try {
      if (writable) {
        handle ??= await pickSaveFile(name, 'ZELK Files', '.zlk');
        if (!handle) return false;
        name = handle.name;
        await writeFile(handle, blobOf(bytes));
      } else {
        download(name, blobOf(bytes));
        void this.#tellDownloadOnce();
      }
    } catch (error) {
      await message(`${name} could not be written: ${error instanceof Error ? error.message : String(error)}. The project is not saved.`);
      return false;
    } finally {
      this.refresh();
    }
    this.workspace.saved(name, bytes, handle);
    this.#say(`${name} saved.`);
    return true;
  }

  // Where the browser cannot write a file, Save gives a download: told once.
  async #tellDownloadOnce(): Promise<void> {
    try {
      if (localStorage.getItem(downloadNoteKey)) return;
      localStorage.setItem(downloadNoteKey, '1');
    } catch {
      // Without storage it is told each time.
    }
    await message('This browser cannot write to a file on your computer: Save and Save As give the project as a download, ' +
      'which the browser puts where it puts downloads (usually the Downloads folder).');
  }

  async #reportOf(kind: ReportKind): Promise<{ svg: string; landscape: boolean } | null> {
    try {
      const paper = paperSetting();
      if (kind === 'sizing') return { svg: this.workspace.project.sizingWindow().report({ paper }), landscape: false };
      const report = this.workspace.project.windowReport(kind, { paper });
      if (report.message) await message(report.message);
      return report;
    } catch (error) {
      await this.#tell(error);
      return null;
    }
  }

  #print(svg: string, landscape: boolean, kind: ReportKind | 'profile' | 'curve'): void {
    const area = document.getElementById('print-area') as HTMLElement;
    area.innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '');
    let style = document.getElementById('page-size');
    if (!style) {
      style = h('style', { id: 'page-size' });
      document.head.append(style);
    }
    // A report's page is a sheet of the paper set; a plot is drawn to fill one.
    const paper = paperSetting();
    style.textContent = `@page { size: ${paper === 'a4' ? 'A4' : 'letter'} ${landscape ? 'landscape' : 'portrait'}; margin: 0; }`;
    area.dataset.orientation = landscape ? 'landscape' : 'portrait';
    area.dataset.paper = paper;
    // The print job, and a PDF printed, take the page's title.
    const title = document.title;
    document.title = `ZELK - ${printNames[kind]} - ${this.workspace.project.fileName}`;
    try {
      window.print();
    } finally {
      document.title = title;
    }
  }

  // Closes windows that are not shown (their content is gone or stale).
  #closeWindows(views: ViewName[]): void {
    for (const view of views) (this.#windows.get(view) as AppWindow).open = false;
  }

  #closeResults(): void {
    this.#searcher.cancel();
    this.#closeWindows(['analysis', 'table', 'profile', 'curve', 'report', 'irregular', 'sizing']);
  }

  #say(text: string): void {
    this.#status.textContent = text;
  }

  // A failure told as the desktop tells it: the program's message, and where the input caused
  // it, that cause as a paragraph of its own under it.
  async #tell(error: unknown): Promise<void> {
    const cause = error instanceof ZelkError && typeof error.cause === 'string' && error.cause ? `\n\n${error.cause}` : '';
    if (error instanceof AnalysisError) {
      await message(error.message + cause, { title: 'ZELK Monitor' });
    } else if (error instanceof ZelkError || error instanceof RangeError || error instanceof TypeError) {
      await message(error.message + cause);
    } else {
      await message(String(error));
    }
  }

  #listenToPage(): void {
    // Leaving the page with unsaved changes asks (the work is kept in any case).
    window.addEventListener('beforeunload', (event) => {
      if (this.workspace.project.changed) event.preventDefault();
    });
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer?.types.includes('Files')) event.preventDefault();
    });
    document.addEventListener('drop', (event) => {
      const file = [...(event.dataTransfer?.files ?? [])].find((item) => item.name.toLowerCase().endsWith('.zlk'));
      if (!file) return;
      event.preventDefault();
      void this.openDropped(file);
    });
    // Alt and a menu's access key open that menu of the window shown.
    document.addEventListener('keydown', (event) => {
      if (!event.altKey || event.ctrlKey || event.metaKey || event.key.length !== 1) return;
      const entry = this.#windows.get(this.#current) as AppWindow;
      const key = event.key.toLowerCase();
      if (entry.menu.openByKey(key) || (this.#current === 'sizing' && this.#sizing.accessKey(key))) event.preventDefault();
    });
  }
}
