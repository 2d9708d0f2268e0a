// Line worker: finds text lines' probability and reads text-line images, with the line detector and
// line recogniser models on ONNX Runtime.
//
//   node [--expose-gc] line-reader.cjs DATA_DIR
//
// DATA_DIR holds node_modules/ with the runtime and the model package, the models' prepared forms
// and models.json, which names them all (models.cjs; scripts/install-recognition-models installs
// them). Started once by the app, fed over stdin, answered over stdout in request order; it exits
// when stdin closes. Once its models are loaded it says {"ready":true,"alphabet":"..."}, the
// characters the reader has classes for.
//
// Read request (little-endian): "LVR2", u32 id, u32 count, then per line u32 width, u32 height and
// width*height*3 bytes: the red, green and blue planes one after another, rows top to bottom. Every
// line is already scaled to the model's height. The lines are read in parallel on a few reading
// threads, lines of about one width in one run of the model (line-runs.cjs).
// Answer, one JSON line: {"id":N,"lines":[{"text":"...","chars":[[step,prob,second,secondProb],...],"steps":T,"width":W}]}
// where step is the output column of each character (T columns cover W pixels; T is a fraction for a
// line read beside wider ones, its last column partly past its end) and second the runner-up
// character at that column, or {"id":N,"error":"..."}.
//
// Detect request: "LVD3", u32 id, u32 width, u32 height, then width*height*3 bytes in planes as
// above: the picture already scaled to the detector's input (sides multiples of 32).
// Answer: the JSON line {"id":N,"map":[W,H]} followed by W*H bytes, each pixel's text probability
// times 255, rows top to bottom; or {"id":N,"error":"..."} alone.
//
// The models run as install prepared them, their graphs simplified (model-graph.cjs) and taking the
// bytes as they come; where a prepared file is missing, the original runs as it is, its input and
// output converted here (the same arithmetic, slower), and stderr says so.
//
// A request with a bad magic, a zero side or more pixels than its limit is refused: the worker
// says so on stderr and exits, before allocating anything for it.
// Runs on every Node.js from 18 (Debian 12's) up: nothing newer is used unchecked.
'use strict';

const path = require('node:path');
const fs = require('node:fs');
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');
const models = require('./models.cjs');
const runs = require('./line-runs.cjs');

const HEADER = 12;
const READ = 0x3252564c;  // "LVR2"
const DETECT = 0x3344564c;  // "LVD3"
const MAX_PIXELS = 48 * 8192 * 64;  // in one read request
const MAX_DETECT_SIDE = 4096;

// The runtime, the alphabet and both models, as the installed manifest names them.
function modelPaths(dataDir) {
    const manifest = models.readManifest(dataDir);
    return { runtime: path.resolve(dataDir, manifest.runtime.folder), keys: path.join(dataDir, manifest.reader.alphabet.file),
             reader: manifest.reader, detector: manifest.detector };
}

function errorText(e) { return String(e && e.message ? e.message : e); }

// The model's input for `count` pictures' planes of bytes: the bytes themselves where its graph takes
// them, else normalised here as the model was trained to see a picture (level * scale + shift per
// channel).
function inputTensor(ort, pixels, width, height, count = 1) {
    const dims = [count, 3, height, width];
    if (workerData.takesBytes) return new ort.Tensor('uint8', pixels, dims);
    const plane = width * height;
    const input = new Float32Array(3 * count * plane);
    for (let p = 0; p < 3 * count; ++p) {
        const scale = workerData.pixels.scale[p % 3], shift = workerData.pixels.shift[p % 3];
        for (let i = 0, o = p * plane; i < plane; ++i) input[o + i] = pixels[o + i] * scale + shift;
    }
    return new ort.Tensor('float32', input, dims);
}

// ---- reading thread: one session each; the runtime's run blocks its thread, so parallel lines
// need threads of their own.
function readingThread(ort, paths) {
    // The dictionary's first class is the CTC blank; the model adds a space as the last class.
    const lines = fs.readFileSync(paths.keys, 'utf8').split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    const keys = [''].concat(lines, [' ']);
    const classesKnown = keys.length;
    const rounded = (p) => Math.round(p * 1000) / 1000;
    const decode = (data, steps, classes) => {
        let text = '';
        const chars = [];
        let previous = 0;
        const known = Math.min(classes, classesKnown);
        for (let t = 0; t < steps; ++t) {
            // The best class, and the runner-up among the characters (never the blank), in one pass:
            // the runner-up tells look-alikes such as 0 and O apart.
            const row = t * classes;
            let best = 0, bestProb = data[row], second = 0, secondProb = 0;
            for (let c = 1; c < known; ++c) {
                const p = data[row + c];
                if (p > secondProb) {
                    if (p > bestProb) {
                        if (best !== 0) { second = best; secondProb = bestProb; }
                        best = c; bestProb = p;
                    } else { second = c; secondProb = p; }
                }
            }
            for (let c = known; c < classes; ++c)
                if (data[row + c] > bestProb) { best = c; bestProb = data[row + c]; }
            if (best !== 0 && best !== previous && best < classesKnown) {
                text += keys[best];
                chars.push([t, rounded(bestProb), second ? keys[second] : '', rounded(secondProb)]);
            }
            previous = best;
        }
        return { text, chars, steps };
    };
    // The same from the graph's k most likely classes a step, most likely first (model-graph.cjs).
    const decodeBest = (values, classes, steps, k) => {
        let text = '';
        const chars = [];
        let previous = 0;
        for (let t = 0; t < steps; ++t) {
            const row = t * k, best = Number(classes[row]);
            let second = 0, secondProb = 0;
            for (let n = 1; n < k; ++n) {
                const c = Number(classes[row + n]);
                if (c !== 0 && c < classesKnown) { second = c; secondProb = values[row + n]; break; }
            }
            if (best !== 0 && best !== previous && best < classesKnown) {
                text += keys[best];
                chars.push([t, rounded(values[row]), second ? keys[second] : '', rounded(secondProb)]);
            }
            previous = best;
        }
        return { text, chars, steps };
    };
    // With the runtime's memory arena: without it every wide line maps its buffers afresh, and a
    // line 1600 pixels wide reads ten times slower, for no less memory.
    return ort.InferenceSession.create(modelBytes(), { intraOpNumThreads: workerData.threads, interOpNumThreads: 1, graphOptimizationLevel: 'all',
                                                      enableMemPattern: false, enableCpuMemArena: true })
        .then((session) => async ({ width, height, pixels, widths = [width] }) => {
            const feeds = { [session.inputNames[0]]: inputTensor(ort, pixels, width, height, widths.length) };
            const outputs = await session.run(feeds);
            const output = outputs[session.outputNames[0]];
            const [, steps, classes] = output.dims;
            // Each line's own columns, at the run's pitch.
            const lines = widths.map((own, n) => {
                const columns = runs.ownColumns(steps, width, own);
                const from = n * steps * classes, to = from + columns.taken * classes;
                const line = workerData.best
                    ? decodeBest(output.data.subarray(from, to), outputs[session.outputNames[1]].data.subarray(from, to), columns.taken, classes)
                    : decode(output.data.subarray(from, to), columns.taken, classes);
                return Object.assign(line, { steps: columns.steps, width: own });
            });
            return { lines };
        });
}

// ---- detecting thread: one session, run on a few cores at once. With its memory arena: without it
// the process keeps as much, fragmented, and a detection takes several times longer.
function detectingThread(ort, paths) {
    return ort.InferenceSession.create(modelBytes(), {
        intraOpNumThreads: workerData.threads, interOpNumThreads: 1, graphOptimizationLevel: 'all',
        enableMemPattern: false, enableCpuMemArena: true,
        // Its threads spin between the steps of a run (a detection a fifth shorter than with them
        // sleeping) and stop once the run is done: four threads spinning on after it held the
        // window's paints up by 10 to 20 ms, as its own threads waited for cores.
        extra: { session: { intra_op: { allow_spinning: '1' }, force_spinning_stop: '1' } } })
        .then((session) => async ({ width, height, pixels }) => {
            const plane = width * height;
            const feeds = { [session.inputNames[0]]: inputTensor(ort, pixels, width, height) };
            const output = (await session.run(feeds))[session.outputNames[0]];
            if (output.data.length !== plane) throw new Error('unexpected map size ' + output.dims.join('x'));
            // Levels from the graph, or probabilities made levels here: rounded and clamped to
            // 0..255 by the array itself.
            const map = new Uint8ClampedArray(plane);
            if (workerData.takesBytes) map.set(output.data);
            else for (let i = 0, data = output.data; i < plane; ++i) map[i] = data[i] * 255;
            return { map };
        });
}

// The model this thread runs, as the main thread handed it over; its copy goes once a session holds it.
function modelBytes() {
    const bytes = workerData.model;
    workerData.model = null;
    return bytes;
}

if (!isMainThread) {
    const paths = modelPaths(workerData.dataDir);
    const ort = require(paths.runtime);
    (workerData.detects ? detectingThread : readingThread)(ort, paths).then((run) => {
        parentPort.postMessage({ ready: true });
        parentPort.on('message', async ({ job, collect, ...request }) => {
            if (collect) {
                if (global.gc) global.gc();
                return;
            }
            try {
                const answer = await run(request);
                parentPort.postMessage(Object.assign({ job }, answer), answer.map ? [answer.map.buffer] : []);
            } catch (e) {
                parentPort.postMessage({ job, error: errorText(e) });
            }
        });
    }, (e) => {
        parentPort.postMessage({ failed: errorText(e) });
    });
    return;
}

const dataDir = process.argv[2];
if (!dataDir) {
    process.stderr.write('line-reader: no data folder given\n');
    process.exit(2);
}

// ---- main thread: requests in, work out to the threads, answers back in request order.
// Node.js 18.14 and older have no availableParallelism.
const os = require('node:os');
const cores = typeof os.availableParallelism === 'function' ? os.availableParallelism() : Math.max(1, os.cpus().length);
const threads = Math.max(1, Number(process.env.LUMAVEIL_READER_THREADS || 0) || Math.min(2, Math.floor(cores / 2)));
// Each reading thread's session is about 35 MB and its buffers as much again, so more cores go to
// each thread rather than more threads: its run on three cores takes two thirds the time on one.
const coresPerReader = Math.max(1, Math.min(3, Math.floor((cores - 2) / threads)));
const detectorThreads = Math.max(1, Math.min(4, cores - 1));
const readers = [];
let detector = null;  // null when its model did not load: detect requests get an error
let paths = null;  // as the manifest names them, once the threads start
let stride = 0;  // the detector's input sides are multiples of this
const waiting = new Map();  // job -> resolve
let nextJob = 0;
// Each reading thread's runtime keeps buffers for the widest line it has read; the app cuts wide
// lines into pieces, so any thread may take any line: the one with the least work waiting.

// A model's form prepared for this worker, simplified and taking bytes; or, where install wrote none,
// the original as it is (the same arithmetic, only slower).
function modelOf(model) {
    const prepared = models.preparedFor(model, 'worker');
    try {
        return { model: fs.readFileSync(path.join(dataDir, prepared.file)), takesBytes: true, best: prepared.best || 0 };
    } catch (e) {
        process.stderr.write(`line-reader: ${path.basename(model.file)} runs as it is, slower: no prepared form ` +
                             `(scripts/install-recognition-models writes it): ${errorText(e)}\n`);
        return { model: fs.readFileSync(path.join(dataDir, model.file)), takesBytes: false, best: 0, pixels: models.pixels(model.normalisation) };
    }
}

function startThread(data) {
    return new Promise((resolve, reject) => {
        const w = new Worker(__filename, { workerData: Object.assign({ dataDir }, data) });
        w.once('message', (m) => (m.ready ? resolve({ thread: w, waitingPixels: 0 }) : reject(new Error(m.failed))));
        w.once('error', reject);
        w.on('message', (m) => {
            if (m.job === undefined) return;
            const done = waiting.get(m.job);
            waiting.delete(m.job);
            if (done) done(m);
        });
    });
}

function startThreads() {
    // Read once here; each thread gets a copy of its own.
    let reader, detecting;
    try {
        paths = modelPaths(dataDir);
        stride = paths.detector.stride;
        reader = modelOf(paths.reader);
    } catch (e) {
        return Promise.reject(e);
    }
    try {
        detecting = modelOf(paths.detector);
    } catch (e) {
        detecting = { model: null };  // its thread fails alone: reading goes on without it
    }
    const reading = [...Array(threads)].map(() => startThread(Object.assign({ threads: coresPerReader }, reader)).then((r) => readers.push(r)));
    const detectorStarted = startThread(Object.assign({ detects: true, threads: detectorThreads }, detecting)).then((d) => { detector = d; }, (e) => {
        process.stderr.write('line-reader: no detector: ' + errorText(e) + '\n');
    });
    return Promise.all(reading.concat([detectorStarted]));
}

// Hands `request` to `worker`; a compact copy of its pixels goes along (a view would carry its whole
// request buffer).
function ask(worker, request, work) {
    const job = nextJob++;
    worker.waitingPixels += work;
    return new Promise((resolve) => {
        waiting.set(job, (m) => {
            worker.waitingPixels -= work;
            resolve(m);
        });
        const pixels = new Uint8Array(request.pixels);
        worker.thread.postMessage(Object.assign({}, request, { job, pixels }), [pixels.buffer]);
    });
}

function readRun(some) {
    const run = some.length === 1 ? some[0] : runs.padded(some);
    let reader = readers[0];
    for (const r of readers) if (r.waitingPixels < reader.waitingPixels) reader = r;
    return ask(reader, run, run.pixels.length / 3);
}

async function read(id, lines) {
    if (lines.length === 0) return { id, lines: [] };
    const together = runs.runsOf(lines);
    const answers = await Promise.all(together.map((run) => readRun(run.map((i) => lines[i]))));
    const failed = answers.find((a) => a.error);
    if (failed) return { id, error: failed.error };
    const read = [];
    together.forEach((run, k) => run.forEach((i, n) => { read[i] = answers[k].lines[n]; }));
    return { id, lines: read };
}

async function detect(id, picture) {
    if (!detector) return { id, error: 'no detector' };
    const answer = await ask(detector, picture, 0);
    if (answer.error) return { id, error: answer.error };
    return { id, map: [picture.width, picture.height], bytes: answer.map };
}

// With --expose-gc, garbage goes once the requests in hand are answered, in every thread: a
// screen's line images, copies and readings are tens of megabytes the collector would otherwise keep
// a while. Not between a screen's batches: a collection takes the main thread 5 to 30 ms, and the
// answers read meanwhile would wait on it (and a reading thread's, the lines sent to it).
function collect() {
    if (!global.gc) return;
    for (const r of readers.concat(detector ? [detector] : [])) r.thread.postMessage({ collect: true });
    global.gc();
}

function refuse(why) {
    process.stderr.write('line-reader: ' + why + '\n');
    process.exit(3);
}

let pending = Buffer.alloc(0);
let queue = Promise.resolve();

function answerInTurn(id, answer) {
    answer = answer.catch((e) => ({ id, error: errorText(e) }));
    queue = queue.then(() => answer).then(({ bytes, ...a }) => {
        process.stdout.write(JSON.stringify(a) + '\n');
        // Node.js 18's streams take a Buffer or a Uint8Array only: the map's bytes go as a Buffer
        // over the same memory.
        if (bytes) process.stdout.write(Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength));
        // Not after a map: the screen's lines follow it at once, and the socket may still hold
        // part of the map's bytes back, which would wait for the collection (5 to 25 ms).
        if (!bytes && waiting.size === 0) collect();
    });
}

// The read request at the start of `pending`: its answer, and its length; or the length it needs.
function parseRead() {
    const id = pending.readUInt32LE(4);
    const count = pending.readUInt32LE(8);
    let at = HEADER;
    const lines = [];
    let total = 0;
    for (let n = 0; n < count; ++n) {
        if (pending.length < at + 8) return { need: at + 8 };
        const width = pending.readUInt32LE(at), height = pending.readUInt32LE(at + 4);
        total += width * height;
        if (width === 0 || height === 0 || total > MAX_PIXELS) refuse('request too large');
        const size = width * height * 3;
        if (pending.length < at + 8 + size) return { need: at + 8 + size };
        lines.push({ width, height, pixels: pending.subarray(at + 8, at + 8 + size) });
        at += 8 + size;
    }
    // Each line is copied out as it is handed to a reading thread, before `pending` moves on.
    return { id, answer: read(id, lines), length: at };
}

function parseDetect() {
    const DETECT_HEADER = 16;
    if (pending.length < DETECT_HEADER) return { need: DETECT_HEADER };
    const id = pending.readUInt32LE(4), width = pending.readUInt32LE(8), height = pending.readUInt32LE(12);
    if (width === 0 || height === 0 || width > MAX_DETECT_SIDE || height > MAX_DETECT_SIDE ||
        width % stride || height % stride)
        refuse('bad picture size');
    const length = DETECT_HEADER + width * height * 3;
    if (pending.length < length) return { need: length };
    return { id, answer: detect(id, { width, height, pixels: pending.subarray(DETECT_HEADER, length) }), length };
}

// Takes every whole request off `pending`; returns how many bytes it needs to go on.
function parse() {
    for (;;) {
        if (pending.length < HEADER) return HEADER;
        const magic = pending.readUInt32LE(0);
        if (magic !== READ && magic !== DETECT) refuse('bad request');
        const { id, answer, length, need } = magic === READ ? parseRead() : parseDetect();
        if (!answer) return need;
        answerInTurn(id, answer);
        pending = pending.subarray(length);
    }
}

startThreads().then(() => {
    // The characters the reader has classes for: what its readings can hold and what they lose.
    const alphabet = fs.readFileSync(paths.keys, 'utf8').split('\n').join('');
    process.stdout.write(JSON.stringify({ ready: true, alphabet }) + '\n');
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
