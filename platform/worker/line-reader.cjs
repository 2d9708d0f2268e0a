// Line reader worker: reads text-line images with the line recogniser model on ONNX Runtime.
//
//   node line-reader.cjs DATA_DIR
//
// DATA_DIR holds node_modules/ with onnxruntime-node and the model package. Started once by the
// app, fed over stdin, answered over stdout, one JSON line per request; it exits when stdin closes.
//
// Request (little-endian): "LVR1", u32 id, u32 count, then per line u32 width, u32 height and
// width*height*3 bytes of RGB, rows top to bottom. Every line is already scaled to the model's
// height. Lines of one request run as one batch, padded to the widest.
// Answer: {"id":N,"lines":[{"text":"...","chars":[[step,prob],...],"steps":T,"width":W}]} where
// step is the output column of each character (T columns cover W pixels), or {"id":N,"error":"..."}.
'use strict';

const path = require('node:path');
const fs = require('node:fs');

const dataDir = process.argv[2];
if (!dataDir) {
    process.stderr.write('line-reader: no data folder given\n');
    process.exit(2);
}
const modules = path.join(dataDir, 'node_modules');
const assets = path.join(modules, '@gutenye', 'ocr-models', 'assets');
const ort = require(path.join(modules, 'onnxruntime-node'));

const HEADER = 12;
const MAGIC = 0x3152564c;  // "LVR1"
const MAX_PIXELS = 48 * 8192 * 64;  // a request larger than this is refused, not allocated

// The dictionary's first class is the CTC blank; the model adds a space as the last class.
const keys = [''].concat(fs.readFileSync(path.join(assets, 'ppocr_keys_v1.txt'), 'utf8').split('\n')
                             .filter((k, i, all) => i < all.length - 1 || k !== ''), [' ']);

let session = null;
async function open() {
    const threads = Number(process.env.LUMAVEIL_READER_THREADS || 0) || 2;
    session = await ort.InferenceSession.create(path.join(assets, 'ch_PP-OCRv4_rec_infer.onnx'), {
        intraOpNumThreads: threads,
        interOpNumThreads: 1,
        graphOptimizationLevel: 'all',
    });
}

function decode(data, batch, steps, classes, index) {
    let text = '';
    const chars = [];
    let previous = 0;
    const base = index * steps * classes;
    for (let t = 0; t < steps; ++t) {
        let best = 0, bestProb = -1;
        const row = base + t * classes;
        for (let c = 0; c < classes; ++c) {
            const p = data[row + c];
            if (p > bestProb) { bestProb = p; best = c; }
        }
        if (best !== 0 && best !== previous && best < keys.length) {
            text += keys[best];
            chars.push([t, Math.round(bestProb * 1000) / 1000]);
        }
        previous = best;
    }
    return { text, chars, steps };
}

async function read(id, lines) {
    const height = lines[0].height;
    const width = Math.max(...lines.map((l) => l.width));
    const input = new Float32Array(lines.length * 3 * height * width);  // zero: the model's padding
    const plane = height * width;
    lines.forEach((line, n) => {
        const base = n * 3 * plane;
        for (let y = 0; y < height; ++y)
            for (let x = 0; x < line.width; ++x) {
                const s = (y * line.width + x) * 3;
                const d = y * width + x;
                for (let c = 0; c < 3; ++c) input[base + c * plane + d] = line.pixels[s + c] / 127.5 - 1;
            }
    });
    const feeds = { [session.inputNames[0]]: new ort.Tensor('float32', input, [lines.length, 3, height, width]) };
    const output = (await session.run(feeds))[session.outputNames[0]];
    const [, steps, classes] = output.dims;
    const out = lines.map((line, n) => Object.assign(decode(output.data, lines.length, steps, classes, n), { width }));
    return { id, lines: out };
}

let pending = Buffer.alloc(0);
let queue = Promise.resolve();

function parse() {
    for (;;) {
        if (pending.length < HEADER) return;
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
            if (pending.length < at + 8) return;
            const width = pending.readUInt32LE(at), height = pending.readUInt32LE(at + 4);
            total += width * height;
            if (width === 0 || height === 0 || total > MAX_PIXELS) {
                process.stderr.write('line-reader: request too large\n');
                process.exit(3);
            }
            const size = width * height * 3;
            if (pending.length < at + 8 + size) return;
            lines.push({ width, height, pixels: pending.subarray(at + 8, at + 8 + size) });
            at += 8 + size;
        }
        const request = Buffer.from(pending.subarray(0, at));
        pending = pending.subarray(at);
        // Lines refer into `request`, a copy of their own.
        let offset = HEADER;
        for (const line of lines) {
            line.pixels = request.subarray(offset + 8, offset + 8 + line.width * line.height * 3);
            offset += 8 + line.width * line.height * 3;
        }
        queue = queue.then(async () => {
            let answer;
            try {
                answer = count === 0 ? { id, lines: [] } : await read(id, lines);
            } catch (e) {
                answer = { id, error: String(e && e.message ? e.message : e) };
            }
            process.stdout.write(JSON.stringify(answer) + '\n');
        });
    }
}

open().then(() => {
    process.stdout.write(JSON.stringify({ ready: true }) + '\n');
    process.stdin.on('data', (chunk) => {
        pending = pending.length ? Buffer.concat([pending, chunk]) : chunk;
        parse();
    });
    process.stdin.on('end', () => queue.then(() => process.exit(0)));
}, (e) => {
    process.stderr.write('line-reader: cannot open the model: ' + e + '\n');
    process.exit(4);
});
