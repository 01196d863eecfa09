// The page's side of the sizing search: the worker that runs it (started on the first search,
// ended by a Cancel), each search a promise of its record with its progress told on the way.

import type { SizingCriteria, SizingRecord } from 'zelk';
import type { SizingAnswer } from './sizing-worker';
import SizingWorker from './sizing-worker?worker&inline';

/** A search the worker could not make: its error's name, message and cause. */
export class SearchFailure extends Error {
  constructor(readonly kind: string, message: string, readonly reason: string | undefined) {
    super(message);
  }
}

export class SizingSearcher {
  readonly #wasm: () => Promise<Uint8Array>;
  #worker: Worker | null = null;
  #stop: (() => void) | null = null;

  constructor(wasm: () => Promise<Uint8Array>) {
    this.#wasm = wasm;
  }

  /** Whether a search is under way. */
  get isSearching(): boolean {
    return this.#stop !== null;
  }

  /**
   * Runs a search on the project's bytes; resolves to its record, rejects with an AbortError
   * when cancelled, with a SearchFailure when the worker refused it.
   */
  async run(bytes: Uint8Array, metric: boolean, name: string, criteria: SizingCriteria,
    progress: (done: number, total: number) => void): Promise<SizingRecord> {
    if (this.#stop) throw new Error('a sizing search is under way');
    const wasm = await this.#wasm();
    return new Promise((resolve, reject) => {
      const worker = this.#worker ??= new SizingWorker();
      const end = () => {
        worker.onmessage = null;
        worker.onerror = null;
        this.#stop = null;
      };
      this.#stop = () => {
        end();
        worker.terminate();
        if (this.#worker === worker) this.#worker = null;
        reject(new DOMException('the sizing search was cancelled', 'AbortError'));
      };
      worker.onmessage = ({ data }: MessageEvent<SizingAnswer>) => {
        if (data.kind === 'progress') {
          progress(data.done, data.total);
        } else if (data.kind === 'done') {
          end();
          // How long the worker's module took, for the benchmark (web/bench).
          performance.measure('zelk-sizing-search', { start: performance.now() - data.searchTime, duration: data.searchTime });
          resolve(data.record);
        } else {
          end();
          reject(new SearchFailure(data.name, data.message, data.cause));
        }
      };
      worker.onerror = (event) => {
        end();
        worker.terminate();
        this.#worker = null;
        reject(new SearchFailure('Error', event.message || 'the sizing search stopped', undefined));
      };
      worker.postMessage({ wasm, bytes, metric, name, criteria });
    });
  }

  /** Cancel: the search ends at once (its worker with it). */
  cancel(): void {
    this.#stop?.();
  }
}
