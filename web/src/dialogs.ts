// Message boxes and the input box, as the program's windows ask them: modal dialogs with
// the program's texts and buttons. Escape answers Cancel where there is one.

import { h, newId } from './dom';

export type Answer = 'OK' | 'Cancel' | 'Yes' | 'No';

/**
 * The paragraphs of a message, one after each blank line (a failure's cause stands under the
 * program's own message so), each with its lines: the program builds some with carriage returns.
 */
function paragraphs(text: string): HTMLElement[] {
  return text.split(/\r\n\r\n|\r\r|\n\n/).map((paragraph) => h('p', {}, ...lines(paragraph)));
}

/** The lines of a text: the program builds some with carriage returns. */
function lines(text: string): Node[] {
  const nodes: Node[] = [];
  text.split(/\r\n|\r|\n/).forEach((line, index) => {
    if (index > 0) nodes.push(h('br'));
    nodes.push(document.createTextNode(line));
  });
  return nodes;
}

function show(dialog: HTMLDialogElement, first: HTMLElement): void {
  document.body.append(dialog);
  dialog.showModal();
  first.focus();
}

/** Shows a message with its buttons; resolves to the button pressed. */
export function message<T extends string = Answer>(
  text: string,
  { title = 'ZELK', buttons = ['OK' as T] }: { title?: string; buttons?: T[] } = {},
): Promise<T> {
  return new Promise((resolve) => {
    const titleId = newId('message-title');
    const textId = newId('message-text');
    const dialog = h('dialog', { class: 'message', 'aria-labelledby': titleId, 'aria-describedby': textId, role: 'alertdialog' },
      h('h2', { id: titleId }, title),
      h('div', { id: textId, class: 'message-text' }, ...paragraphs(text)));
    const row = h('div', { class: 'buttons' });
    const answer = (value: T) => {
      dialog.close();
      dialog.remove();
      resolve(value);
    };
    for (const button of buttons) {
      const element = h('button', { type: 'button' }, button);
      element.addEventListener('click', () => answer(button));
      row.append(element);
    }
    dialog.append(row);
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      const cancel = buttons.find((button) => button === 'Cancel');
      if (cancel) answer(cancel);
      else if (buttons.length === 1 && buttons[0]) answer(buttons[0]);
    });
    show(dialog, row.firstElementChild as HTMLElement);
  });
}

/** Asks for a text with OK and Cancel; resolves to the text, or null for Cancel. */
export function inputBox(prompt: string, { title = 'ZELK', value = '' } = {}): Promise<string | null> {
  return new Promise((resolve) => {
    const titleId = newId('input-title');
    const inputId = newId('input-text');
    const field = h('input', { id: inputId, type: 'text', value, autocomplete: 'off' });
    const form = h('form', { method: 'dialog' },
      h('label', { for: inputId }, ...lines(prompt)), field,
      h('div', { class: 'buttons' },
        h('button', { type: 'submit', value: 'OK' }, 'OK'),
        h('button', { type: 'button', value: 'Cancel' }, 'Cancel')));
    const dialog = h('dialog', { class: 'message', 'aria-labelledby': titleId }, h('h2', { id: titleId }, title), form);
    let answered = false;
    const answer = (text: string | null) => {
      if (answered) return;
      answered = true;
      dialog.close();
      dialog.remove();
      resolve(text);
    };
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      answer(field.value);
    });
    form.querySelector('button[value="Cancel"]')?.addEventListener('click', () => answer(null));
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      answer(null);
    });
    show(dialog, field);
    field.select();
  });
}
