// The line models and their files as the manifest pins them (scripts/recognition-models/models.json,
// copied into the data folder at install): each model's file and checksum, its input (the reader's
// height, the detector's sides a multiple of its stride), how it was trained to see a picture, its
// alphabet, and the prepared forms install writes beside it; the runtime's files and checksums.
// Paths are relative to the data folder. A prepared form for the worker takes bytes and gives levels
// ("levels") or the k likeliest classes a step ("best": 3, the best and the runner-up among the
// characters, as one of the three may be the blank); the one for OpenCV keeps the model's input.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const MANIFEST = 'models.json';

function readManifest(dataDir) {
    return JSON.parse(fs.readFileSync(path.join(dataDir, MANIFEST), 'utf8'));
}

// A normalisation (level / 255 - mean) / deviation per channel as level * scale + shift.
function pixels({ mean, deviation }) {
    return { scale: deviation.map((d) => 1 / (255 * d)), shift: mean.map((m, c) => -m / deviation[c]) };
}

// The model's prepared form for `use` ("worker", "opencv"), or undefined.
function preparedFor(model, use) {
    return model.prepared.find((p) => p.for === use);
}

// The files npm installs, as pinned: [{ file, sha256 }].
function pinnedFiles(manifest) {
    const { reader, detector, runtime } = manifest;
    return [reader, reader.alphabet, detector, ...runtime.files].map(({ file, sha256 }) => ({ file, sha256 }));
}

// The prepared forms with the model each comes from: [{ model, form }].
function preparedFiles(manifest) {
    return [manifest.reader, manifest.detector].flatMap((model) => model.prepared.map((form) => ({ model, form })));
}

function sha256(file) {
    return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

// The files of `list` under `dataDir` missing or with another checksum, each as a line of text.
function mismatches(dataDir, list) {
    const wrong = [];
    for (const { file, sha256: want } of list) {
        const full = path.join(dataDir, file);
        const got = fs.existsSync(full) ? sha256(full) : null;
        if (got !== want) wrong.push(got ? `${file}: checksum ${got}, pinned ${want || 'none'}` : `${file}: missing`);
    }
    return wrong;
}

module.exports = { MANIFEST, readManifest, pixels, preparedFor, pinnedFiles, preparedFiles, sha256, mismatches };
