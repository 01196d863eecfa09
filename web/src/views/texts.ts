// The windows of texts: help, about, and the preview of a report's printed page.

import type { Paper } from 'zelk';
import { h, newId, svgElement } from '../dom';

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

/** What the preview may do: print its page, and show it on other paper. */
export interface ReportActions {
  print(): void;
  choosePaper(paper: Paper): void;
}

const papers: Array<[Paper, string]> = [['letter', 'Letter'], ['a4', 'A4']];

/** A report's page as it is printed, with a button that prints it and the paper it goes on. */
export class ReportView {
  readonly element = h('div', { class: 'report' });

  constructor(readonly actions: ReportActions) {}

  refresh(svg: string, paper: Paper): void {
    const page = svgElement(svg);
    const text = [...page.querySelectorAll('text')].map((item) => item.textContent ?? '').join(' ');
    const button = h('button', { type: 'button' }, 'Print');
    button.addEventListener('click', () => this.actions.print());
    const paperId = newId('paper');
    const list = h('select', { id: paperId }, ...papers.map(([name, caption]) =>
      h('option', { value: name, selected: name === paper }, caption)));
    list.addEventListener('change', () => this.actions.choosePaper(list.value as Paper));
    this.element.replaceChildren(h('div', { class: 'report-commands' }, button,
      h('label', { for: paperId }, 'Paper:'), list),
    h('div', { class: 'page', role: 'document', tabindex: 0, 'aria-label': 'Report page' },
      page, h('p', { class: 'sr-only' }, text)));
  }
}
