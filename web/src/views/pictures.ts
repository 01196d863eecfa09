// The plot windows: the water-surface profile with its list of points, and a rating curve,
// each drawn by the module as SVG and described in words for assistive technology; either
// can be saved as SVG or PNG.

import type { PictureView, ProfileView } from 'zelk';
import type { App } from '../app';
import { h, newId, svgElement } from '../dom';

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
  readonly #app: App;

  constructor(app: App) {
    this.#app = app;
  }

  refresh(view: ProfileView): void {
    const captions = this.#app.workspace.zelk.layout.captions;
    const rows = h('tbody', {});
    for (const row of view.rows) {
      if (row.values.length === 0) {
        rows.append(h('tr', { class: row.title ? 'section' : 'gap' },
          h('th', { colspan: 3, scope: 'colgroup' }, row.title)));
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
    back.addEventListener('click', () => this.#app.show('analysis'));
    this.element.replaceChildren(h('div', { class: 'plot-and-list' }, figure(view, 'profile-plot'), list),
      pictureButtons(this.#app, view, 'profile'), back);
  }
}

export class RatingCurveView {
  readonly element = h('div', { class: 'curve' });
  readonly #app: App;

  constructor(app: App) {
    this.#app = app;
  }

  refresh(view: PictureView, kind: string): void {
    const captions = this.#app.workspace.zelk.layout.captions;
    const back = h('button', { type: 'button' }, captions['curve.back'] ?? '');
    back.addEventListener('click', () => this.#app.show('table'));
    this.element.replaceChildren(figure(view, 'rating-curve'), pictureButtons(this.#app, view, kind), back);
  }
}

// Saving the picture, as the desktop's "Save Picture..." does.
function pictureButtons(app: App, view: PictureView, stem: string): HTMLElement {
  const svg = h('button', { type: 'button' }, 'Save Picture as SVG');
  svg.addEventListener('click', () => void app.savePicture(view.svg, `${stem}.svg`));
  const png = h('button', { type: 'button' }, 'Save Picture as PNG');
  png.addEventListener('click', () => void app.savePicture(view.svg, `${stem}.png`));
  return h('div', { class: 'picture-commands' }, svg, png);
}
