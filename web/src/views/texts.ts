// The windows of texts: help, about, and the preview of a report's printed page.

import { h, svgElement } from '../dom';

export class HelpView {
  readonly element: HTMLElement;

  constructor(text: string, heading: string) {
    this.element = h('div', { class: 'help' }, h('h2', {}, heading),
      h('pre', { class: 'help-text', tabindex: 0, role: 'document', 'aria-label': heading }, text));
  }
}

export class AboutView {
  readonly element: HTMLElement;

  constructor(close: () => void, text: string, ok: string) {
    const button = h('button', { type: 'button' }, ok);
    button.addEventListener('click', close);
    this.element = h('div', { class: 'about' },
      h('pre', { class: 'about-text', tabindex: 0, role: 'document', 'aria-label': 'About ZELK' }, text), button);
  }
}

/** A report's page as it is printed, with a button that prints it. */
export class ReportView {
  readonly element = h('div', { class: 'report' });

  refresh(svg: string, print: () => void): void {
    const page = svgElement(svg);
    const text = [...page.querySelectorAll('text')].map((item) => item.textContent ?? '').join(' ');
    const button = h('button', { type: 'button' }, 'Print');
    button.addEventListener('click', print);
    this.element.replaceChildren(button,
      h('div', { class: 'page', role: 'document', tabindex: 0, 'aria-label': 'Report page' },
        page, h('p', { class: 'sr-only' }, text)));
  }
}
