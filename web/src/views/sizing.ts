// The "Size the Culvert" window: the criteria with their units, what is tried, the search's
// progress and its Cancel, and the table of candidates (feasible ones first, the chosen one
// marked, failing values with their margins), every text from the module's sizing window.

import type { SizingWindowView } from 'zelk';
import { accessKey, captionNodes, h, newId, plain } from '../dom';

/** What the sizing window may do. */
export interface SizingActions {
  setText(name: string, text: string): void;
  setJumpInBarrel(on: boolean): void;
  chooseShapes(entry: number): void;
  chooseInlets(entry: number): void;
  chooseSizeList(): void;
  standardSizes(): void;
  search(): void;
  cancel(): void;
  sortBy(column: number): void;
  select(row: number): void;
  use(): void;
  preview(): void;
  print(): void;
  close(): void;
  /** The table as tab-separated text under its headings. */
  tableText(): string;
}

/** A search under way: the candidates analysed of how many (0 of 0 before the first). */
export interface SearchProgress {
  done: number;
  total: number;
}

export class SizingView {
  readonly element = h('div', { class: 'sizing' });
  readonly #actions: SizingActions;
  readonly #captions: Record<string, string>;
  readonly #fields = new Map<string, { input: HTMLInputElement; unit: HTMLElement }>();
  readonly #jump: HTMLInputElement;
  readonly #shapes: HTMLSelectElement;
  readonly #inlets: HTMLSelectElement;
  readonly #sizeList = h('span', { class: 'size-list' });
  readonly #search: HTMLButtonElement;
  readonly #cancel: HTMLButtonElement;
  readonly #progress = h('progress', { max: 1, value: 0 });
  readonly #summary = h('p', { class: 'summary', 'aria-live': 'polite' });
  readonly #table = h('div', { class: 'candidates-scroll' });
  readonly #use: HTMLButtonElement;
  readonly #preview: HTMLButtonElement;
  readonly #print: HTMLButtonElement;
  readonly #criteria: HTMLElement;
  #window: SizingWindowView | null = null;
  #searching: SearchProgress | null = null;
  #radios: HTMLInputElement[] = [];

  constructor(actions: SizingActions, captions: Record<string, string>) {
    this.#actions = actions;
    this.#captions = captions;
    const caption = (key: string) => captions[key] ?? key;

    const criteria = h('div', { class: 'criteria-fields' });
    const choices = h('div', { class: 'criteria-choices' });
    this.#jump = h('input', { type: 'checkbox', id: 'chkJumpInBarrel' });
    this.#jump.addEventListener('change', () => actions.setJumpInBarrel(this.#jump.checked));
    choices.append(h('div', { class: 'row option' }, this.#jump, this.#label('chkJumpInBarrel', caption('sizing.jump'))));
    this.#shapes = h('select', { id: 'cboShapes' });
    this.#shapes.addEventListener('change', () => actions.chooseShapes(this.#shapes.selectedIndex));
    this.#inlets = h('select', { id: 'cboInlets' });
    this.#inlets.addEventListener('change', () => actions.chooseInlets(this.#inlets.selectedIndex));
    choices.append(h('div', { class: 'row list' }, this.#label('cboShapes', caption('sizing.shapes')), this.#shapes),
      h('div', { class: 'row list' }, this.#label('cboInlets', caption('sizing.inlets')), this.#inlets));
    const sizesId = newId('sizes');
    const own = this.#button(caption('sizing.ownSizes'), () => actions.chooseSizeList());
    const standard = this.#button(caption('sizing.standardSizes'), () => actions.standardSizes());
    choices.append(h('div', { class: 'row', role: 'group', 'aria-labelledby': sizesId },
      h('span', { id: sizesId }, caption('sizing.sizes')), this.#sizeList),
    h('div', { class: 'row size-buttons' }, own, standard));

    this.#search = this.#button(caption('sizing.search'), () => actions.search());
    this.#search.classList.add('default');
    this.#cancel = h('button', { type: 'button' }, caption('sizing.cancel'));
    this.#cancel.addEventListener('click', () => actions.cancel());
    this.#progress.setAttribute('aria-label', caption('sizing.progress'));
    const run = h('div', { class: 'search-row' }, this.#search, this.#cancel, this.#progress);
    const criteriaId = newId('group');
    const criteriaGroup = h('fieldset', { class: 'group criteria', 'aria-labelledby': criteriaId },
      h('legend', { id: criteriaId }, caption('sizing.criteria')), h('div', { class: 'criteria-columns' }, criteria, choices), run);
    this.#criteria = criteria;

    this.#use = this.#button(caption('sizing.use'), () => actions.use());
    this.#preview = this.#button(caption('sizing.preview'), () => actions.preview());
    this.#print = this.#button(caption('sizing.print'), () => actions.print());
    const close = this.#button(caption('sizing.close'), () => actions.close());
    const candidatesId = newId('group');
    // Ctrl+C (or the browser's Copy) in the table gives the whole table, as the desktop's does.
    this.#table.addEventListener('copy', (event) => {
      if (!this.#window?.hasResult) return;
      event.preventDefault();
      event.clipboardData?.setData('text/plain', actions.tableText());
    });
    const candidates = h('fieldset', { class: 'group candidates', 'aria-labelledby': candidatesId },
      h('legend', { id: candidatesId }, caption('sizing.candidates')), this.#summary, this.#table,
      h('p', { class: 'hint' }, 'Ctrl+C in the table copies it as tab-separated text, under its headings.'),
      h('div', { class: 'result-buttons sizing-buttons' }, this.#use, this.#preview, this.#print, h('span', { class: 'spacer' }), close));
    this.element.append(criteriaGroup, candidates);
  }

  /**
   * Shows the window as the module holds it, and the search under way (null for none); the
   * table is built again when `table` says it changed (a search shown, a sort).
   */
  refresh(window: SizingWindowView, searching: SearchProgress | null, { table = false } = {}): void {
    const isFirst = this.#window === null;
    this.#window = window;
    this.#searching = searching;
    this.#fillCriteria(window);
    if (table || isFirst) this.#fillTable(window);
    this.#showState();
  }


  /** The search's progress, as the worker tells it. */
  showProgress(progress: SearchProgress): void {
    this.#searching = progress;
    this.#showState();
  }

  /** The line above the table, for a search that ended without a result. */
  say(text: string): void {
    this.#summary.textContent = text;
  }

  /** Puts the focus where a window's work goes on: the selected row, or the Size button. */
  focusTable(): void {
    (this.#radios.find((radio) => radio.checked) ?? this.#radios[0] ?? this.#search).focus();
  }

  focusSearch(): void {
    this.#search.focus();
  }

  focusCancel(): void {
    this.#cancel.focus();
  }

  /** Alt and an underlined letter: the button it names pressed, the field or list focused. */
  accessKey(key: string): boolean {
    const target = this.element.querySelector<HTMLElement>(`[data-key="${CSS.escape(key)}"]`);
    if (!target) return false;
    if (target instanceof HTMLButtonElement) {
      if (!target.disabled && !target.hidden) target.click();
    } else if (target instanceof HTMLLabelElement && target.control) {
      const control = target.control as HTMLInputElement;
      if (control.type === 'checkbox') control.click();
      control.focus();
    }
    return true;
  }

  #fillCriteria(window: SizingWindowView): void {
    if (this.#fields.size === 0) {
      for (const field of window.fields) {
        const input = h('input', { type: 'text', id: field.name, name: field.name, autocomplete: 'off', spellcheck: 'false',
          class: 'number' });
        input.addEventListener('input', () => this.#actions.setText(field.name, input.value));
        const unit = h('span', { class: 'unit', 'aria-hidden': 'true' });
        this.#criteria.append(h('div', { class: 'row field' }, h('label', { for: field.name }, `${field.caption}:`), input, unit));
        this.#fields.set(field.name, { input, unit });
      }
      this.#shapes.replaceChildren(...window.shapeEntries.map((entry) => h('option', {}, entry)));
      this.#inlets.replaceChildren(...window.inletEntries.map((entry) => h('option', {}, entry)));
    }
    for (const field of window.fields) {
      const parts = this.#fields.get(field.name);
      if (!parts) continue;
      if (parts.input.value !== field.text) parts.input.value = field.text;
      parts.input.setAttribute('aria-label', field.accessibleName);
      parts.unit.textContent = field.unit;
    }
    this.#jump.checked = window.jumpInBarrel;
    this.#shapes.selectedIndex = window.shapeChoice;
    this.#inlets.selectedIndex = window.inletChoice;
    this.#sizeList.textContent = window.sizeListName || (this.#captions['sizing.standardSizesUsed'] ?? '');
  }

  // The table as rows of a grid, each row drawn only while it is in sight: thousands of
  // candidates are laid out as fast as a screenful.
  #fillTable(window: SizingWindowView): void {
    this.#radios = [];
    if (!window.hasResult) {
      this.#table.replaceChildren();
      return;
    }
    const headings = h('div', { role: 'row', class: 'candidate-row', 'aria-rowindex': 1 });
    window.columns.forEach((column, index) => {
      const sorted = window.sortColumn === index;
      const button = h('button', { type: 'button', class: 'sort' }, column.heading);
      button.addEventListener('click', () => this.#actions.sortBy(index));
      headings.append(h('div', { role: 'columnheader', class: column.number ? 'number' : undefined,
        'aria-sort': sorted ? (window.ascending ? 'ascending' : 'descending') : undefined }, button));
    });
    const failing = this.#captions['sizing.failing'] ?? '';
    const body = h('div', { role: 'rowgroup', class: 'candidate-rows' });
    const group = newId('candidate');
    window.rows.forEach((row, index) => {
      const radio = h('input', { type: 'radio', name: group, checked: index === window.selectedRow,
        'aria-label': `${row.cells[1]}, ${row.cells[2]} ${row.cells[2] === '1' ? 'barrel' : 'barrels'}, ${row.cells[9]}${row.chosen ? ', chosen' : ''}${row.feasible ? '' : ', fails'}` });
      this.#radios.push(radio);
      const cells = row.cells.map((text, column) => {
        const isFailing = row.failing.includes(column);
        if (column === 0) return h('div', { role: 'cell', class: 'mark' }, radio, h('span', { 'aria-hidden': 'true' }, text));
        // What fails, or why a run did not complete, may be longer than its column: said in full when pointed at.
        const title = isFailing ? failing : column === row.cells.length - 1 && text ? text : undefined;
        return h('div', { role: 'cell', class: `${window.columns[column]?.number ? 'number' : ''}${isFailing ? ' failing' : ''}`,
          title }, text, isFailing ? h('span', { class: 'sr-only' }, ', fails') : null);
      });
      body.append(h('div', { role: 'row', 'aria-rowindex': index + 2, 'data-row': index,
        class: `candidate-row${row.chosen ? ' chosen' : ''}${index === window.selectedRow ? ' selected' : ''}` }, ...cells));
    });
    const rowOf = (event: Event) => Number((event.target as Element).closest<HTMLElement>('[data-row]')?.dataset.row ?? -1);
    body.addEventListener('change', (event) => {
      const row = rowOf(event);
      if (row >= 0 && this.#radios[row]?.checked) this.#select(row);
    });
    body.addEventListener('click', (event) => {
      const row = rowOf(event);
      const radio = this.#radios[row];
      if (!radio || event.target === radio) return;
      radio.checked = true;
      radio.focus();
      this.#select(row);
    });
    body.addEventListener('dblclick', (event) => {
      if (rowOf(event) >= 0) this.#actions.use();
    });
    this.#table.replaceChildren(h('div', { role: 'table', class: 'candidates-table', 'aria-label': this.#captions['sizing.table'] ?? '',
      'aria-rowcount': window.rows.length + 1 }, h('div', { role: 'rowgroup', class: 'candidate-headings' }, headings), body));
    this.#radios[window.selectedRow]?.scrollIntoView({ block: 'nearest' });
  }

  #select(row: number): void {
    const rows = this.#table.querySelectorAll('.candidate-rows > [data-row]');
    if (this.#window) rows[this.#window.selectedRow]?.classList.remove('selected');
    rows[row]?.classList.add('selected');
    if (this.#window) this.#window.selectedRow = row;
    this.#actions.select(row);
    this.#showState();
  }

  #showState(): void {
    const window = this.#window;
    const searching = this.#searching !== null;
    this.#search.disabled = searching;
    this.#cancel.hidden = !searching;
    this.#progress.hidden = !searching;
    if (this.#searching) {
      this.#progress.max = Math.max(this.#searching.total, 1);
      this.#progress.value = this.#searching.done;
      this.#summary.textContent = this.#searching.total
        ? (this.#captions['sizing.analysing'] ?? '').replace('%1', String(this.#searching.total)) : 'Analysing the candidates...';
    } else if (window) {
      this.#summary.textContent = window.summary;
    }
    const hasResult = window?.hasResult ?? false;
    this.#use.disabled = searching || !hasResult || (window?.selectedRow ?? -1) < 0;
    this.#preview.disabled = searching || !hasResult;
    this.#print.disabled = searching || !hasResult;
  }

  #label(control: string, caption: string): HTMLLabelElement {
    const label = h('label', { for: control }, ...captionNodes(caption));
    const key = accessKey(caption);
    if (key) label.dataset.key = key;
    return label;
  }

  #button(caption: string, action: () => void): HTMLButtonElement {
    const key = accessKey(caption);
    const button = h('button', { type: 'button', 'data-key': key || undefined, 'aria-keyshortcuts': key ? `Alt+${key.toUpperCase()}` : undefined,
      'aria-label': plain(caption) }, ...captionNodes(caption));
    button.addEventListener('click', action);
    return button;
  }
}
