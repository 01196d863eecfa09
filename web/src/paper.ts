// The paper reports are printed on, a setting of this browser: A4, or letter where the
// browser's language names the United States or Canada (their paper), until chosen otherwise
// in the preview; the choice is kept for the next visit.

import type { Paper } from 'zelk';

const paperKey = 'zelk.paper';
const letterRegions = new Set(['US', 'CA']);
let chosen: Paper | null = null;

/** The paper of a locale's region ("en-US", "fr-CA": letter; "de-DE", "en-GB": A4). */
export function paperOfLocale(locale: string): Paper {
  let region: string | undefined;
  try {
    region = new Intl.Locale(locale).maximize().region;
  } catch {
    region = undefined;
  }
  return region && letterRegions.has(region) ? 'letter' : 'a4';
}

/** The paper chosen in this browser, or the one of its language. */
export function paperSetting(): Paper {
  if (chosen) return chosen;
  try {
    const kept = localStorage.getItem(paperKey);
    if (kept === 'letter' || kept === 'a4') return kept;
  } catch {
    // Without storage the language decides each time.
  }
  return paperOfLocale(navigator.language);
}

/** Keeps the paper chosen. */
export function choosePaper(paper: Paper): void {
  chosen = paper;
  try {
    localStorage.setItem(paperKey, paper);
  } catch {
    // Without storage the choice holds for this page only.
  }
}
