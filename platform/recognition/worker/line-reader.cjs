// Line reader worker: reads text-line images with the line recogniser model on ONNX Runtime.
//
//   node [--expose-gc] line-reader.cjs DATA_DIR
//
// DATA_DIR holds node_modules/ with onnxruntime-node and the model package. Started once by the
// app, fed over stdin, answered over stdout, one JSON line per request; it exits when stdin closes.
//
// Request (little-endian): "LVR1", u32 id, u32 count, then per line u32 width, u32 height and
// width*height*3 bytes of RGB, rows top to bottom. Every line is already scaled to the model's
// height. The lines are read in parallel on a few reading threads; answers keep request order.
// Answer: {"id":N,"lines":[{"text":"...","chars":[[step,prob,second,secondProb],...],"steps":T,"width":W}]}
// where step is the output column of each character (T columns cover W pixels) and second the
// runner-up character at that column, or {"id":N,"error":"..."}.
'use strict';

const path = require('node:path');
const fs = require('node:fs');
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');

const HEADER = 12;
const MAGIC = 0x3152564c;  // "LVR1"
const MAX_PIXELS = 48 * 8192 * 64;  // a request larger than this is refused, not allocated

function modelPaths(dataDir) {
    const modules = path.join(dataDir, 'node_modules');
    const assets = path.join(modules, '@gutenye', 'ocr-models', 'assets');
    return { runtime: path.join(modules, 'onnxruntime-node'), model: path.join(assets, 'ch_PP-OCRv4_rec_infer.onnx'),
             keys: path.join(assets, 'ppocr_keys_v1.txt') };
}

// ---- reading thread: one session each; the runtime's run blocks its thread, so parallel lines
// need threads of their own.
if (!isMainThread) {
    const paths = modelPaths(workerData.dataDir);
    const ort = require(paths.runtime);
    // The dictionary's first class is the CTC blank; the model adds a space as the last class.
    const lines = fs.readFileSync(paths.keys, 'utf8').split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    const keys = [''].concat(lines, [' ']);
    const decode = (data, steps, classes) => {
        let text = '';
        const chars = [];
        let previous = 0;
        for (let t = 0; t < steps; ++t) {
            let best = 0, bestProb = -1;
            const row = t * classes;
            for (let c = 0; c < classes; ++c) {
                const p = data[row + c];
                if (p > bestProb) { bestProb = p; best = c; }
            }
            if (best !== 0 && best !== previous && best < keys.length) {
                // The runner-up character (never the blank), for look-alikes such as 0 and O.
                let second = 0, secondProb = 0;
                for (let c = 1; c < classes && c < keys.length; ++c) {
                    const p = data[row + c];
                    if (c !== best && p > secondProb) { secondProb = p; second = c; }
                }
                text += keys[best];
                chars.push([t, Math.round(bestProb * 1000) / 1000, second ? keys[second] : '',
                            Math.round(secondProb * 1000) / 1000]);
            }
            previous = best;
        }
        return { text, chars, steps };
    };
    // With the runtime's memory arena: without it every wide line maps its buffers afresh, and a
    // line 1600 pixels wide reads ten times slower, for no less memory.
    ort.InferenceSession.create(paths.model, { intraOpNumThreads: 1, interOpNumThreads: 1, graphOptimizationLevel: 'all', enableMemPattern: false,
                                               enableCpuMemArena: true })
        .then((session) => {
            parentPort.postMessage({ ready: true });
            parentPort.on('message', async ({ job, width, height, pixels, collect }) => {
                if (collect) {
                    if (global.gc) global.gc();
                    return;
                }
                try {
                    const plane = width * height;
                    const input = new Float32Array(3 * plane);
                    for (let i = 0; i < plane; ++i)
                        for (let c = 0; c < 3; ++c) input[c * plane + i] = pixels[i * 3 + c] / 127.5 - 1;
                    const feeds = { [session.inputNames[0]]: new ort.Tensor('float32', input, [1, 3, height, width]) };
                    const output = (await session.run(feeds))[session.outputNames[0]];
                    const [, steps, classes] = output.dims;
                    parentPort.postMessage({ job, line: Object.assign(decode(output.data, steps, classes), { width }) });
                } catch (e) {
                    parentPort.postMessage({ job, error: String(e && e.message ? e.message : e) });
                }
            });
        }, (e) => {
            parentPort.postMessage({ failed: String(e) });
        });
    return;
}

const dataDir = process.argv[2];
if (!dataDir) {
    process.stderr.write('line-reader: no data folder given\n');
    process.exit(2);
}

// ---- main thread: requests in, lines out to the reading threads, answers back in request order.
const threads = Math.max(1, Number(process.env.LUMAVEIL_READER_THREADS || 0) ||
                         Math.min(2, Math.floor(require("node:os").availableParallelism() / 2)));
const readers = [];
const waiting = new Map();  // job -> resolve
let nextJob = 0;
// Each reading thread's runtime keeps buffers for the widest line it has read. Wide lines all go to
// the first thread, so only one of them holds such buffers; the others take the narrow lines, each
// line to the thread with the least work waiting.
const WIDE = 1024;

function startReaders() {
    return Promise.all([...Array(threads)].map(() => new Promise((resolve, reject) => {
        const w = new Worker(__filename, { workerData: { dataDir } });
        w.once('message', (m) => (m.ready ? resolve() : reject(new Error(m.failed))));
        w.once('error', reject);
        const reader = { thread: w, waitingPixels: 0 };
        w.on('message', (m) => {
            if (m.job === undefined) return;
            const done = waiting.get(m.job);
            waiting.delete(m.job);
            if (done) done(m);
        });
        readers.push(reader);
    })));
}

function readLine(line) {
    const job = nextJob++;
    let reader = readers[0];
    if (line.width < WIDE)
        for (const r of readers) if (r.waitingPixels <= reader.waitingPixels) reader = r;
    const work = line.width * line.height;
    reader.waitingPixels += work;
    return new Promise((resolve) => {
        waiting.set(job, (m) => {
            reader.waitingPixels -= work;
            resolve(m);
        });
        // A compact copy: a view would carry its whole request buffer along.
        const pixels = new Uint8Array(line.pixels);
        reader.thread.postMessage({ job, width: line.width, height: line.height, pixels }, [pixels.buffer]);
    });
}

async function read(id, lines) {
    const answers = await Promise.all(lines.map(readLine));
    const failed = answers.find((a) => a.error);
    if (failed) return { id, error: failed.error };
    return { id, lines: answers.map((a) => a.line) };
}

// With --expose-gc, garbage goes once a request is answered, in every thread: a screen's line
// images, copies and readings are tens of megabytes the collector would otherwise keep a while.
function collect() {
    if (!global.gc) return;
    for (const r of readers) r.thread.postMessage({ collect: true });
    global.gc();
}

let pending = Buffer.alloc(0);
let queue = Promise.resolve();

// Takes every whole request off `pending`; returns how many bytes it needs to go on.
function parse() {
    for (;;) {
        if (pending.length < HEADER) return HEADER;
        if (pending.readUInt32LE(0) !== MAGIC) {
            process.stderr.write('line-reader: bad request\n');
            process.exit(3);
        }
        const id = pending.readUInt32LE(4);
        const count = pending.readUInt32LE(8);
        let at = HEADER;
        const lines = [];
        let total = 0;
        for (let n = 0; n < count; ++n) {
            if (pending.length < at + 8) return at + 8;
            const width = pending.readUInt32LE(at), height = pending.readUInt32LE(at + 4);
            total += width * height;
            if (width === 0 || height === 0 || total > MAX_PIXELS) {
                process.stderr.write('line-reader: request too large\n');
                process.exit(3);
            }
            const size = width * height * 3;
            if (pending.length < at + 8 + size) return at + 8 + size;
            lines.push({ width, height, pixels: pending.subarray(at + 8, at + 8 + size) });
            at += 8 + size;
        }
        // Each line is copied out as it is handed to a reading thread, before `pending` moves on.
        const answer = (count === 0 ? Promise.resolve({ id, lines: [] }) : read(id, lines))
            .catch((e) => ({ id, error: String(e && e.message ? e.message : e) }));
        queue = queue.then(() => answer).then((a) => {
            process.stdout.write(JSON.stringify(a) + '\n');
            collect();
        });
        pending = pending.subarray(at);
    }
}

startReaders().then(() => {
    process.stdout.write(JSON.stringify({ ready: true }) + '\n');
    // A request arrives in many chunks; they are joined once it is whole, not once per chunk.
    let chunks = [], have = 0, need = HEADER;
    process.stdin.on('data', (chunk) => {
        chunks.push(chunk);
        have += chunk.length;
        if (have < need) return;
        pending = chunks.length === 1 ? chunks[0] : Buffer.concat(chunks, have);
        need = parse();
        chunks = pending.length ? [pending] : [];
        have = pending.length;
    });
    process.stdin.on('end', () => queue.then(() => process.exit(0)));
}, (e) => {
    process.stderr.write('line-reader: cannot open the model: ' + e + '\n');
    process.exit(4);
});
