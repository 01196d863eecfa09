// The result windows: the analysis window of one discharge and the rating table of a range
// run, each a view of the module's display, every text as the module shows it.

import type { AnalysisWindow, TableWindow } from 'zelk';
import { h, newId, pictureButton } from '../dom';

export type CurveKind = 'headwater' | 'outlet-depth' | 'outlet-velocity' | 'tailwater';

/** What the analysis window may do. */
export interface AnalysisActions {
  openProfile(): void;
  exportHy8(): void;
  /** Its return button: to the input form after a design run, else to the rating table. */
  returnFromAnalysis(afterDesign: boolean): void;
}

/** What the rating table window may do. */
export interface RatingTableActions {
  analyseRow(row: number): void;
  openRatingCurve(kind: CurveKind): void;
  returnToInput(): void;
}

/** A value box: the caption beside it, the text, the unit after it; read with all three. */
function valueBox(id: string, caption: string, spoken: string, text: string, unit: string, enabled: boolean,
  isText: boolean): HTMLElement {
  const input = h('input', { type: 'text', id, readonly: true, value: text, class: isText ? 'value text' : 'value',
    'aria-label': unit ? `${spoken} (${unit})` : spoken, 'aria-disabled': enabled ? undefined : 'true',
    size: isText ? 30 : 8 });
  return h('div', { class: `value-row${enabled ? '' : ' greyed'}${isText ? ' text' : ''}` },
    h('label', { for: id, class: 'caption' }, caption), input,
    h('label', { for: id, class: 'unit', 'aria-hidden': 'true' }, unit));
}

/** A frame of value boxes, its rows in a grid of captions, values and units. */
function frame(caption: string, kind: string): { group: HTMLElement; values: HTMLElement } {
  const legendId = newId('group');
  const values = h('div', { class: `values ${kind}` });
  return { group: h('fieldset', { class: 'group', 'aria-labelledby': legendId }, h('legend', { id: legendId }, caption), values), values };
}

export class AnalysisView {
  readonly element = h('div', { class: 'analysis' });

  constructor(readonly actions: AnalysisActions, readonly captions: Record<string, string>) {}

  refresh(window: AnalysisWindow | null): void {
    if (!window) {
      this.element.replaceChildren(h('p', {}, 'No analysis yet.'));
      return;
    }
    const { captions } = this;
    const groups = new Map<string, { group: HTMLElement; values: HTMLElement }>();
    const order: string[] = [];
    const size: HTMLElement[] = [];
    const kinds = ['project', 'output', 'profile', 'culvert'];
    for (const field of window.fields) {
      let group = groups.get(field.group);
      if (!group) {
        group = frame(field.group, kinds[order.length] ?? '');
        groups.set(field.group, group);
        order.push(field.group);
      }
      const isText = ['lblProject', 'lblLocation', 'lblDate', 'lblShape', 'lblMaterial', 'lblInlet'].includes(field.name);
      // Size: barrels "-" span unit "X" rise unit, in one row.
      if (field.name === 'lblBarrel' || field.name === 'lblSpan' || field.name === 'lblRise') {
        size.push(h('input', { type: 'text', readonly: true, id: field.name, class: 'value small', value: field.text,
          'aria-label': field.unit ? `${field.spokenCaption} (${field.unit})` : field.spokenCaption, size: 5 }));
        if (field.unit) size.push(h('span', { class: 'unit', 'aria-hidden': 'true' }, field.unit));
        if (field.name === 'lblBarrel') size.push(h('span', { 'aria-hidden': 'true' }, '-'));
        if (field.name === 'lblSpan') size.push(h('span', { 'aria-hidden': 'true' }, 'X'));
        if (field.name === 'lblRise') {
          group.values.append(h('div', { class: 'value-row size', role: 'group', 'aria-label': field.caption },
            h('span', { class: 'caption' }, field.caption), h('span', { class: 'size-parts' }, ...size)));
        }
        continue;
      }
      const box = valueBox(field.name, field.caption, field.spokenCaption, field.text, field.unit, field.enabled, isText);
      if (field.name === 'lblJumpstation' || field.name === 'lblJumplength') box.classList.add('indented');
      group.values.append(box);
    }
    // Each velocity of the profile stands on the row of the depth at the same place.
    const profile = groups.get(order[2] ?? '')?.values;
    if (profile) {
      const rows = [...profile.children];
      const half = rows.length / 2;
      profile.replaceChildren(...rows.slice(0, half).flatMap((depth, i) => [depth, rows[half + i] as Element]));
    }
    const title = window.row < 0 ? '' : ` (rating table row ${window.row})`;
    const plot = this.#pictureButton(captions['output.plot'] ?? '', 'profile', () => this.actions.openProfile());
    const hy8 = this.#pictureButton(captions['output.hy8'] ?? '', 'hy8', () => this.actions.exportHy8());
    const back = h('button', { type: 'button', id: 'Command3' }, captions['output.back'] ?? '');
    back.addEventListener('click', () => this.actions.returnFromAnalysis(window.runKind === 'design'));
    const [project, ...rest] = order.map((name) => groups.get(name)?.group as HTMLElement);
    const left = h('div', { class: 'column' }, rest[0]);
    const right = h('div', { class: 'column' }, ...rest.slice(1),
      h('div', { class: 'result-buttons' }, plot, hy8, back));
    this.element.replaceChildren(h('p', { class: 'sr-only', 'aria-live': 'polite' }, `Analysis shown${title}.`),
      project ?? '', h('div', { class: 'columns' }, left, right));
  }

  #pictureButton(caption: string, picture: string, action: () => void): HTMLElement {
    const button = pictureButton(picture, caption);
    button.addEventListener('click', action);
    // The caption beside the button does what the button does.
    const label = h('span', { class: 'button-caption clickable', 'aria-hidden': 'true' }, caption);
    label.addEventListener('click', action);
    return h('div', { class: 'analysis-button' }, button, label);
  }
}

const curveButtons: Array<[string, CurveKind]> = [
  ['table.headwaterCurve', 'headwater'],
  ['table.outletDepthCurve', 'outlet-depth'],
  ['table.outletVelocityCurve', 'outlet-velocity'],
  ['table.tailwaterCurve', 'tailwater'],
];

export class RatingTableView {
  readonly element = h('div', { class: 'rating-table' });

  constructor(readonly actions: RatingTableActions, readonly captions: Record<string, string>) {}

  refresh(window: TableWindow | null): void {
    if (!window) {
      this.element.replaceChildren(h('p', {}, 'No rating table yet.'));
      return;
    }
    const { captions } = this;
    const { group: project, values } = frame(captions['table.projectGroup'] ?? '', 'project');
    values.append(...window.project.map((item) => valueBox(item.name, item.caption, item.caption, item.text, '', true, true)));

    const headingRow = h('tr', {}, h('th', { scope: 'col', class: 'row-caption' }, captions['table.rowButtons'] ?? ''));
    const unitRow = h('tr', { class: 'units' }, h('td', {}));
    for (const column of window.columns) {
      // The unit row stands under the headings for the eye; a reader hears it with them.
      headingRow.append(h('th', { scope: 'col', id: `${column.name}-heading` }, column.heading,
        column.unit ? h('span', { class: 'sr-only' }, ` (${column.unit})`) : null));
      unitRow.append(h('td', { 'aria-hidden': 'true' }, column.unit));
    }
    const body = h('tbody', {});
    for (let row = 0; row < 11; ++row) {
      const cells = h('tr', {});
      const button = h('button', { type: 'button', class: 'row-button', 'aria-label': window.rowCommands[row] ?? '',
        hidden: row === 0 && !window.rowZeroButton }, String(row));
      button.addEventListener('click', () => this.actions.analyseRow(row));
      cells.append(h('th', { scope: 'row' }, button));
      for (const column of window.columns) {
        const text = column.cells[row] ?? '';
        cells.append(h('td', { id: `${column.name}-${row}` }, text));
      }
      body.append(cells);
    }
    const table = h('table', { class: 'grid', 'aria-label': captions['table.title'] ?? '' },
      h('thead', {}, headingRow, unitRow), body);

    const curves = h('div', { class: 'curve-buttons' });
    for (const [key, kind] of curveButtons) {
      const enabled = kind !== 'tailwater' || window.tailwaterCurve;
      const button = pictureButton(`curve ${kind}`, captions[key] ?? '');
      button.disabled = !enabled;
      button.addEventListener('click', () => this.actions.openRatingCurve(kind));
      curves.append(h('div', { class: `curve-button${enabled ? '' : ' greyed'}` }, button,
        h('span', { class: 'button-caption', 'aria-hidden': 'true' }, captions[key] ?? '')));
    }
    const back = h('button', { type: 'button', id: 'Command3' }, captions['table.back'] ?? '');
    back.addEventListener('click', () => this.actions.returnToInput());
    this.element.replaceChildren(project, h('div', { class: 'table-scroll' }, table), curves, back);
  }
}
