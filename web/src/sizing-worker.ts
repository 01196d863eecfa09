// The sizing search off the page's thread: a module instance of the worker's own (loaded
// once, from the bytes of zelk.wasm the page hands over) runs each search on a copy of the
// project's bytes, tells its progress, and posts back the record of its result, which the
// page's sizing window shows. The page ends a search it cancels by ending the worker.

import { load } from 'zelk';
import type { SizingCriteria, SizingRecord, Zelk } from 'zelk';

/** A search asked for: the project's bytes as its form holds them, and the criteria. */
export interface SizingOrder {
  wasm: Uint8Array;
  bytes: Uint8Array;
  metric: boolean;
  name: string;
  criteria: SizingCriteria;
}

export type SizingAnswer =
  | { kind: 'progress'; done: number; total: number }
  | { kind: 'done'; record: SizingRecord; searchTime: number }
  | { kind: 'failed'; name: string; message: string; cause?: string };

interface WorkerScope {
  onmessage: ((event: MessageEvent<SizingOrder>) => void) | null;
  postMessage(answer: SizingAnswer): void;
}

const scope = self as unknown as WorkerScope;
let zelk: Promise<Zelk> | null = null;
// The progress is told every so often: a message for each of thousands of candidates would
// keep the page busy for nothing.
const progressInterval = 40;

scope.onmessage = async ({ data }) => {
  try {
    zelk ??= load({ wasmBinary: data.wasm });
    const module = await zelk;
    const start = performance.now();
    let told = 0;
    const record = module.sizingRecord(data.bytes, data.criteria, {
      metric: data.metric,
      name: data.name,
      onProgress: (done, total) => {
        const now = performance.now();
        if (done === 1 || done === total || now - told >= progressInterval) {
          told = now;
          scope.postMessage({ kind: 'progress', done, total });
        }
      },
    });
    scope.postMessage({ kind: 'done', record, searchTime: performance.now() - start });
  } catch (error) {
    const failure = error instanceof Error ? error : new Error(String(error));
    scope.postMessage({ kind: 'failed', name: failure.name, message: failure.message,
      ...(typeof failure.cause === 'string' ? { cause: failure.cause } : {}) });
  }
};
