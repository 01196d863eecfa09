// The plot windows: the water-surface profile with its list of points, and a rating curve,
// each drawn by the module as SVG and described in words for assistive technology; either
// can be saved as SVG or PNG.

import type { PictureView, ProfileView } from 'zelk';
import { h, newId, svgElement } from '../dom';

/** What a plot window may do: save its picture, and close to the window that opened it. */
export interface PictureActions {
  savePicture(svg: string, name: string): void;
  back(): void;
}

/** A plot in the page: a picture with its title and description, reached with Tab. */
export function figure(view: PictureView, id: string): HTMLElement {
  const descriptionId = newId('description');
  return h('figure', { class: 'plot', id },
    h('div', { class: 'picture', role: 'img', tabindex: 0, 'aria-label': view.title,
      'aria-describedby': descriptionId }, svgElement(view.svg)),
    h('figcaption', { id: descriptionId, class: 'description' }, view.description));
}

export class ProfilePlotView {
  readonly element = h('div', { class: 'profile' });

  constructor(readonly actions: PictureActions, readonly captions: Record<string, string>) {}

  refresh(view: ProfileView): void {
    const { captions } = this;
    const rows = h('tbody', {});
    for (const row of view.rows) {
      if (row.values.length === 0) {
        rows.append(row.title ? h('tr', { class: 'section' }, h('th', { colspan: 3, scope: 'colgroup' }, row.title))
          : h('tr', { class: 'gap' }, h('td', { colspan: 3 })));
        continue;
      }
      rows.append(h('tr', {}, ...row.values.map((value) => h('td', {}, value.trim()))));
    }
    const listTitle = captions['profileList.title'] ?? '';
    const list = h('section', { class: 'profile-list', 'aria-label': listTitle },
      h('h2', {}, listTitle),
      h('div', { class: 'list-scroll', tabindex: 0, role: 'region', 'aria-label': `${listTitle}, ft` },
        h('table', { class: 'points' },
          h('thead', {}, h('tr', {},
            h('th', { scope: 'col' }, captions['profileList.station'] ?? ''),
            h('th', { scope: 'col' }, captions['profileList.elevation'] ?? ''),
            h('th', { scope: 'col' }, captions['profileList.depth'] ?? ''))),
          rows)));
    const back = h('button', { type: 'button' }, captions['profile.back'] ?? '');
    back.addEventListener('click', () => this.actions.back());
    this.element.replaceChildren(h('div', { class: 'plot-and-list' }, figure(view, 'profile-plot'), list),
      h('div', { class: 'plot-commands' }, pictureButtons(this.actions, view, 'profile'), back));
  }
}

export class RatingCurveView {
  readonly element = h('div', { class: 'curve' });

  constructor(readonly actions: PictureActions, readonly captions: Record<string, string>) {}

  refresh(view: PictureView, kind: string): void {
    const back = h('button', { type: 'button' }, this.captions['curve.back'] ?? '');
    back.addEventListener('click', () => this.actions.back());
    this.element.replaceChildren(figure(view, 'rating-curve'),
      h('div', { class: 'plot-commands' }, pictureButtons(this.actions, view, kind), back));
  }
}

// Saving the picture, as the desktop's "Save Picture..." does.
function pictureButtons(actions: PictureActions, view: PictureView, stem: string): HTMLElement {
  const svg = h('button', { type: 'button' }, 'Save Picture as SVG');
  svg.addEventListener('click', () => actions.savePicture(view.svg, `${stem}.svg`));
  const png = h('button', { type: 'button' }, 'Save Picture as PNG');
  png.addEventListener('click', () => actions.savePicture(view.svg, `${stem}.png`));
  return h('div', { class: 'picture-commands' }, svg, png);
}
