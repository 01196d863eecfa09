// The input window: its frames, fields, lists and options as the module lays them out, each
// field's text, state, colour and unit from the module's form, and every keystroke judged
// by the form's own rule before it reaches a field.

import type { FormLayout, InputWindow, KeyOutcome, Option } from 'zelk';
import { h, newId, pictureButton } from '../dom';

/** What the input window may do: its edits, its keystroke rules and its buttons. */
export interface InputFormActions {
  enterField(name: string): void;
  editField(name: string, text: string): void;
  /**
   * What a paste into a number field puts in place of the selection (`outside` the text it
   * leaves), under the field's rules; null when the field refuses it (and says why).
   */
  pasteField(name: string, pasted: string, outside: string): string | null;
  leaveField(name: string): void;
  keyOutcome(name: string, key: number | string): KeyOutcome;
  /** Why a text field refuses a text typed or pasted into it (a character a project file cannot hold), or null. */
  textRefusal(name: string, text: string): string | null;
  /** A refused text: the field flashes, shows what it held before, and the refusal is told. */
  refuseText(input: HTMLElement, message: string): void;
  listKeyOutcome(name: string, key: string): KeyOutcome;
  chooseEntry(list: string, entry: string): void;
  choose(option: Option, label: boolean): void;
  runAnalysis(kind: 'design' | 'range'): void;
  openIrregularChannel(): void;
  /** A refused key: the field flashes. */
  beep(input: HTMLElement): void;
}

// The option buttons' names in the module's interface.
const optionNames: Record<string, Option> = {
  optTWconstant: 'constant', optTWdown: 'channel', optTWirregular: 'irregular',
  optCircle: 'pipe', optBox: 'box', optSingle: 'single', optDouble: 'double',
};
// The radio group each option belongs to (the irregular option stands outside its frame).
const optionGroups: Record<string, string> = {
  optTWconstant: 'tailwater', optTWdown: 'tailwater', optTWirregular: 'tailwater',
  optCircle: 'barrel', optBox: 'barrel', optSingle: 'profile', optDouble: 'profile',
};

interface FieldParts {
  input: HTMLInputElement;
  caption: HTMLElement | null;
  unit: HTMLElement;
}

interface ListParts {
  select: HTMLSelectElement;
  caption: HTMLElement | null;
}

export class InputFormView {
  readonly element: HTMLElement;
  readonly #actions: InputFormActions;
  readonly #fields = new Map<string, FieldParts>();
  readonly #lists = new Map<string, ListParts>();
  readonly #options = new Map<string, HTMLInputElement>();
  readonly #order: string[] = [];

  constructor(actions: InputFormActions, layout: FormLayout) {
    this.#actions = actions;
    const groups = h('div', { class: 'input-groups' });
    for (const group of layout.groups) groups.append(this.#group(group));
    const buttons = h('div', { class: 'analysis-buttons' });
    for (const button of layout.analysisButtons) {
      const element = pictureButton(button.run, button.caption.trim());
      element.id = button.name;
      element.addEventListener('click', () => actions.runAnalysis(button.run));
      // Clicking the caption beside the button does nothing.
      buttons.append(h('div', { class: 'analysis-button' },
        h('span', { class: 'button-caption', 'aria-hidden': 'true' }, button.caption.trim()), element));
    }
    groups.append(buttons);
    this.element = h('div', { class: 'input-form' }, groups);
  }

  /** Shows the form as the module holds it. */
  refresh(window: InputWindow): void {
    for (const [name, parts] of this.#fields) {
      const state = window.fields[name];
      if (!state) continue;
      if (parts.input.value !== state.text) parts.input.value = state.text;
      parts.input.disabled = !state.enabled;
      parts.input.dataset.colour = state.colour;
      parts.input.setAttribute('aria-label', state.name);
      parts.caption?.classList.toggle('greyed', !state.captionEnabled);
      parts.unit.textContent = state.unit;
      parts.unit.classList.toggle('greyed', !state.captionEnabled);
    }
    for (const [name, parts] of this.#lists) {
      const state = window.lists[name];
      if (!state) continue;
      const shown = [...parts.select.options].map((option) => option.text);
      if (shown.join('\n') !== state.entries.join('\n') || shown.length !== state.entries.length) {
        parts.select.replaceChildren(...state.entries.map((entry) => h('option', {}, entry)));
      }
      parts.select.selectedIndex = state.selected;
      parts.select.disabled = !state.enabled;
      parts.select.setAttribute('aria-label', state.name);
      parts.caption?.classList.toggle('greyed', !state.captionEnabled);
    }
    const chosen = new Set<string>([window.choices.tailwater, window.choices.barrel, window.choices.profile]);
    for (const [name, radio] of this.#options) radio.checked = chosen.has(optionNames[name] ?? '');
  }

  /** Puts the focus on a field (the one a failed check names). */
  focusField(name: string): void {
    this.#fields.get(name)?.input.focus();
  }

  #group(group: FormLayout['groups'][number]): HTMLElement {
    const legendId = newId('group');
    const fieldset = h('fieldset', { class: `group ${group.name}`, id: group.name, 'aria-labelledby': legendId },
      h('legend', { id: legendId }, group.caption));
    let tail: HTMLElement = fieldset;
    for (const control of group.controls) {
      const row = this.#control(control);
      // The irregular option stands below the tailwater frame.
      if (control.name === 'optTWirregular') {
        tail = h('div', { class: 'group-with-tail' }, fieldset, row);
      } else {
        fieldset.append(row);
      }
    }
    return tail;
  }

  #control(control: FormLayout['groups'][number]['controls'][number]): HTMLElement {
    const row = h('div', { class: `row ${control.kind}${control.indented ? ' indented' : ''}` });
    switch (control.kind) {
      case 'field':
        this.#field(row, control.name, control.caption);
        break;
      case 'list':
        this.#list(row, control.name, control.caption);
        break;
      case 'option':
        this.#option(row, control.name, control.caption);
        break;
      case 'button': {
        const button = h('button', { type: 'button', id: control.name }, control.caption);
        button.addEventListener('click', () => this.#actions.openIrregularChannel());
        row.append(button);
        break;
      }
    }
    return row;
  }

  #field(row: HTMLElement, name: string, caption: string): void {
    const input = h('input', { type: 'text', id: name, name, autocomplete: 'off', spellcheck: 'false',
      class: name === 'txtProject' || name === 'txtStation' || name === 'txtDate' ? 'text' : 'number' });
    const captionElement = caption ? h('label', { for: name }, caption) : null;
    // The unit label belongs to its field (and greys with it); the field's name says the unit.
    const unit = h('label', { for: name, class: 'unit', 'aria-hidden': 'true' });
    row.append(captionElement ?? h('span', { class: 'caption-space' }), input, unit);
    // The tailwater elevation stands right of its option, which is its caption.
    if (!caption) row.classList.add('beside-option');
    this.#fields.set(name, { input, caption: captionElement, unit });
    this.#order.push(name);
    const actions = this.#actions;

    const isText = !input.classList.contains('number');
    input.addEventListener('focus', () => actions.enterField(name));
    input.addEventListener('blur', () => actions.leaveField(name));
    input.addEventListener('input', () => {
      // What came in by a way that could not be stopped before (an input method's text) is
      // judged as well: a refused text goes back to what the field held.
      const refusal = isText ? actions.textRefusal(name, input.value) : null;
      if (refusal) actions.refuseText(input, refusal);
      else actions.editField(name, input.value);
    });
    // Clicking into a field selects its text, as Tab does: typing replaces it.
    let clickedIn = false;
    input.addEventListener('mousedown', () => {
      clickedIn = document.activeElement !== input;
    });
    input.addEventListener('mouseup', (event) => {
      if (!clickedIn) return;
      clickedIn = false;
      event.preventDefault();
      input.select();
    });
    input.addEventListener('keydown', (event) => {
      const code = keyCode(event);
      if (code === null) return;
      // Ctrl+V is the paste below.
      if (code === 22 && input.classList.contains('number')) return;
      const outcome = actions.keyOutcome(name, code);
      if (outcome === 'accept') return;
      event.preventDefault();
      if (outcome === 'point') this.#insert(name, input, '.');
      if (outcome === 'next') this.#moveOn(name);
      if (outcome === 'beep') actions.beep(input);
    });
    // A paste into a number field goes in as the field's rules take it, or not at all; one
    // into a text field goes in as the browser pastes it unless it holds a character a project
    // file cannot hold.
    input.addEventListener('paste', (event) => {
      if (isText) {
        const refusal = actions.textRefusal(name, event.clipboardData?.getData('text/plain') ?? '');
        if (refusal) {
          event.preventDefault();
          actions.refuseText(input, refusal);
        }
        return;
      }
      event.preventDefault();
      const start = input.selectionStart ?? input.value.length;
      const end = input.selectionEnd ?? start;
      const text = actions.pasteField(name, event.clipboardData?.getData('text/plain') ?? '',
        input.value.slice(0, start) + input.value.slice(end));
      if (text === null) actions.beep(input);
      else this.#insert(name, input, text);
    });
    // A typed character the key event did not carry (an input method) is judged as well; a
    // text field refuses, as it is typed or dropped, a character a project file cannot hold.
    input.addEventListener('beforeinput', (event) => {
      if (isText) {
        const refusal = event.data ? actions.textRefusal(name, event.data) : null;
        if (refusal && event.cancelable) {
          event.preventDefault();
          actions.refuseText(input, refusal);
        }
        return;
      }
      if (event.inputType !== 'insertText' || !event.data || event.data.length !== 1) return;
      const outcome = actions.keyOutcome(name, event.data);
      if (outcome === 'accept') return;
      event.preventDefault();
      if (outcome === 'point') this.#insert(name, input, '.');
    });
  }

  #list(row: HTMLElement, name: string, caption: string): void {
    const select = h('select', { id: name, name });
    const captionElement = caption ? h('label', { for: name }, caption) : null;
    row.append(captionElement ?? h('span', { class: 'caption-space' }), select);
    this.#lists.set(name, { select, caption: captionElement });
    this.#order.push(name);
    select.addEventListener('change', () => {
      const entry = select.selectedOptions[0]?.text;
      if (entry !== undefined) this.#actions.chooseEntry(name, entry);
    });
    select.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      if (this.#actions.listKeyOutcome(name, 'Enter') === 'next') {
        event.preventDefault();
        this.#moveOn(name);
      }
    });
  }

  #option(row: HTMLElement, name: string, caption: string): void {
    const radio = h('input', { type: 'radio', id: name, name: optionGroups[name] ?? name });
    const label = h('label', { for: name }, caption);
    row.append(radio, label);
    this.#options.set(name, radio);
    const option = optionNames[name];
    if (!option) return;
    // The round button and the caption beside it choose the option by different rules.
    radio.addEventListener('change', () => this.#actions.choose(option, false));
    label.addEventListener('click', (event) => {
      event.preventDefault();
      radio.focus();
      this.#actions.choose(option, true);
    });
  }

  // A text put in place of a field's selection, as typing it would.
  #insert(name: string, input: HTMLInputElement, text: string): void {
    input.setRangeText(text, input.selectionStart ?? input.value.length, input.selectionEnd ?? input.value.length, 'end');
    this.#actions.editField(name, input.value);
  }

  // Enter moves on as Tab does: to the next field or list that can be used.
  #moveOn(from: string): void {
    const start = this.#order.indexOf(from);
    for (let i = start + 1; i < this.#order.length; ++i) {
      const name = this.#order[i] ?? '';
      const element = this.#fields.get(name)?.input ?? this.#lists.get(name)?.select;
      if (element && !element.disabled) {
        element.focus();
        return;
      }
    }
    document.getElementById('Image1')?.focus();
  }
}

// The key code a field's keystroke rule judges: the character typed, Enter 13, Backspace 8,
// a control letter its control code; null for a key that types nothing (arrows, Tab,
// Delete) and for select-all, which every field takes as usual.
function keyCode(event: KeyboardEvent): number | null {
  if (event.key === 'Enter') return 13;
  if (event.key === 'Backspace') return 8;
  if (event.ctrlKey || event.metaKey) {
    if (event.altKey || event.key.toLowerCase() === 'a') return null;
    const letter = event.key.toUpperCase();
    return letter.length === 1 && letter >= 'A' && letter <= 'Z' ? letter.charCodeAt(0) - 64 : null;
  }
  if (event.altKey || event.key.length !== 1) return null;
  return event.key.charCodeAt(0);
}
