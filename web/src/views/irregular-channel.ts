// The irregular channel window: one surveyed cross-section of up to fifteen points, its
// roughness and subchannel option. Its fields take any text; what is shown follows the
// subchannel option and the number of coordinates, as the module's window decides.

import type { IrregularWindow } from 'zelk';
import { h, newId, plain } from '../dom';

/** What the irregular channel window may do. */
export interface IrregularChannelActions {
  setText(name: string, text: string): void;
  chooseOption(option: number): void;
  checkCoordinateCount(): void;
  save(): void;
  close(): void;
}

export class IrregularChannelView {
  readonly element: HTMLElement;
  readonly #actions: IrregularChannelActions;
  readonly #inputs = new Map<string, HTMLInputElement>();
  readonly #options: HTMLInputElement[] = [];
  readonly #rows: HTMLElement[] = [];
  readonly #optional = new Map<string, HTMLElement>();
  readonly #stationHeading = h('th', { scope: 'col' });
  readonly #elevationHeading = h('th', { scope: 'col' });

  constructor(actions: IrregularChannelActions, captions: Record<string, string>) {
    this.#actions = actions;
    const caption = (key: string) => captions[key] ?? '';

    const slope = this.#field('txtSlope', caption('irregular.txtSlope'));
    const count = this.#field('txtNIRC', caption('irregular.txtNIRC'));
    const check = h('button', { type: 'button', id: 'Command1' }, caption('irregular.check'));
    check.addEventListener('click', () => actions.checkCoordinateCount());

    const optionsLegend = newId('legend');
    const options = h('fieldset', { class: 'group', 'aria-labelledby': optionsLegend },
      h('legend', { id: optionsLegend }, caption('irregular.options')));
    for (let option = 1; option <= 4; ++option) {
      const id = `Option${option}`;
      const radio = h('input', { type: 'radio', name: 'subchannel', id });
      radio.addEventListener('change', () => actions.chooseOption(option));
      this.#options.push(radio);
      options.append(h('div', { class: 'row option' }, radio, h('label', { for: id }, caption(`irregular.option${option}`))));
    }

    const boundaries = this.#heading(caption('irregular.boundaries'),
      this.#field('txtLLP', caption('irregular.leftOverbank')),
      this.#field('txtRP', caption('irregular.rightOverbank')));
    const roughness = this.#heading(caption('irregular.roughness').trim(),
      this.#field('txtNleft', caption('irregular.leftOverbank')),
      this.#field('txtNmain', caption('irregular.mainChannel')),
      this.#field('txtNright', caption('irregular.rightOverbank')));

    const body = h('tbody', {});
    for (let row = 1; row <= 15; ++row) {
      const cells = h('tr', {}, h('th', { scope: 'row' }, String(row)),
        h('td', {}, this.#input(`txtSTA${row}`)), h('td', {}, this.#input(`txtELEV${row}`)));
      this.#rows.push(cells);
      body.append(cells);
    }
    const coordinates = h('table', { class: 'coordinates' },
      h('thead', {}, h('tr', {}, h('th', { scope: 'col' }, caption('irregular.coordinate')),
        this.#stationHeading, this.#elevationHeading)), body);

    const save = h('button', { type: 'button', id: 'cmdExit' }, plain(caption('irregular.save')));
    save.addEventListener('click', () => actions.save());
    const close = h('button', { type: 'button' }, 'Close without Saving');
    close.addEventListener('click', () => actions.close());
    this.element = h('div', { class: 'irregular' },
      h('div', { class: 'irregular-settings' }, slope, count, check, options, boundaries, roughness),
      h('div', { class: 'coordinates-scroll' }, coordinates),
      h('div', { class: 'result-buttons' }, save, close));
  }

  refresh(window: IrregularWindow): void {
    for (const [name, input] of this.#inputs) {
      const field = window.fields[name];
      if (!field) continue;
      if (document.activeElement !== input && input.value !== field.text) input.value = field.text;
      input.setAttribute('aria-label', field.name);
      const optional = this.#optional.get(name);
      if (optional) optional.hidden = !field.shown;
    }
    this.#rows.forEach((row, index) => {
      row.hidden = !window.fields[`txtSTA${index + 1}`]?.shown;
    });
    this.#options.forEach((radio, index) => {
      radio.checked = window.option === index + 1;
    });
    this.#stationHeading.textContent = window.stationHeading;
    this.#elevationHeading.textContent = window.elevationHeading;
  }

  /** Takes a text being typed into the window before a command uses the fields. */
  commitTyping(): void {
    const active = document.activeElement;
    if (active instanceof HTMLInputElement && this.element.contains(active)) active.blur();
  }

  #input(name: string): HTMLInputElement {
    const input = h('input', { type: 'text', id: name, autocomplete: 'off', spellcheck: 'false', class: 'number' });
    // A field's text is taken when it is left, as the window's rules see it.
    input.addEventListener('change', () => this.#actions.setText(name, input.value));
    this.#inputs.set(name, input);
    return input;
  }

  #field(name: string, caption: string): HTMLElement {
    const row = h('div', { class: 'row field' }, h('label', { for: name }, caption), this.#input(name));
    this.#optional.set(name, row);
    return row;
  }

  #heading(caption: string, ...rows: HTMLElement[]): HTMLElement {
    const id = newId('heading');
    return h('div', { class: 'subgroup', role: 'group', 'aria-labelledby': id }, h('h2', { id }, caption), ...rows);
  }
}
