// What the worker's tests share: the pinned manifest, the installed data folder
// (LUMAVEIL_RECOGNITION_DATA, set by run-tests.sh), the worker's modules and runtime, and pictures.
'use strict';

const path = require('node:path');

const workerDir = path.join(__dirname, '..', '..', '..', 'platform', 'recognition', 'worker');
const worker = (name) => path.join(workerDir, name);
const models = require(worker('models.cjs'));
const manifest = JSON.parse(require('node:fs').readFileSync(
    path.join(__dirname, '..', '..', '..', 'scripts', 'recognition-models', models.MANIFEST), 'utf8'));
const dataDir = path.resolve(process.env.LUMAVEIL_RECOGNITION_DATA || '');

function runtime() {
    return require(path.join(dataDir, manifest.runtime.folder));
}

// Dark strokes on light paper, with some colour: bytes in planes, red, green, blue.
function stripes(height, width) {
    const plane = height * width, bytes = new Uint8Array(3 * plane);
    for (let c = 0; c < 3; ++c)
        for (let y = 0; y < height; ++y)
            for (let x = 0; x < width; ++x)
                bytes[c * plane + y * width + x] = ((x >> 3) % 3 === 0 && (y >> 2) % 4 !== 0) ? 30 + 40 * c : 235 - 20 * c;
    return bytes;
}

// Digits 5 by 7, a row a string.
const GLYPHS = {
    0: ['01110', '10001', '10011', '10101', '11001', '10001', '01110'],
    1: ['00100', '01100', '00100', '00100', '00100', '00100', '01110'],
    4: ['00010', '00110', '01010', '10010', '11111', '00010', '00010'],
    7: ['11111', '00001', '00010', '00100', '01000', '01000', '01000'],
};

// `digits` in black on white, each dot `dot` pixels square, from (left, top): bytes in planes.
function digits(height, width, text, { dot = 4, left = 8, top = 10 } = {}) {
    const plane = height * width, bytes = new Uint8Array(3 * plane).fill(255);
    [...text].forEach((digit, k) => GLYPHS[digit].forEach((row, y) => [...row].forEach((on, x) => {
        if (on !== '1') return;
        for (let dy = 0; dy < dot; ++dy)
            for (let dx = 0; dx < dot; ++dx) {
                const at = (top + y * dot + dy) * width + left + (6 * k + x) * dot + dx;
                for (let c = 0; c < 3; ++c) bytes[c * plane + at] = 0;
            }
    })));
    return bytes;
}

module.exports = { worker, models, manifest, dataDir, runtime, stripes, digits };
