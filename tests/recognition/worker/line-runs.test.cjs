// Which lines share a run of the line model, and the picture they make there (line-runs.cjs).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { worker } = require('./support.cjs');
const runs = require(worker('line-runs.cjs'));

const line = (width, height = 48) => ({ width, height });

test('lines of about one width share a run, as many as fit its width', () => {
    const table = [
        { name: 'one line', widths: [300], want: [[0]] },
        { name: 'widest first, neighbours together', widths: [100, 250, 240, 95], want: [[1, 2], [0, 3]] },
        { name: 'too far apart in width', widths: [400, 300], want: [[0], [1]] },
        { name: 'just within the spread', widths: [130, 100], want: [[0, 1]] },
        { name: 'no more than fit across', widths: [170, 160, 150, 140], want: [[0, 1, 2], [3]] },
        { name: 'a line as wide as a run is alone', widths: [512, 500], want: [[0], [1]] },
        { name: 'many narrow lines', widths: Array(7).fill(100), want: [[0, 1, 2, 3, 4], [5, 6]] },
    ];
    for (const { name, widths, want } of table) assert.deepStrictEqual(runs.runsOf(widths.map((w) => line(w))), want, name);
    assert.deepStrictEqual(runs.runsOf([line(200, 48), line(200, 32)]), [[0], [1]], 'another height');
    assert.deepStrictEqual(runs.runsOf([]), []);
});

test('a run is its lines one after another, each padded to the widest with mid-grey', () => {
    // Each line's level tells its plane and line: 10 * (line + 1) + plane.
    const made = (width, height, n) => {
        const pixels = new Uint8Array(3 * width * height);
        for (let p = 0; p < 3; ++p) pixels.fill(10 * (n + 1) + p, p * width * height, (p + 1) * width * height);
        return { width, height, pixels };
    };
    const [width, height] = [5, 2];
    const run = runs.padded([made(width, height, 0), made(3, height, 1)]);
    assert.deepStrictEqual([run.width, run.height, run.widths], [width, height, [5, 3]]);
    assert.strictEqual(run.pixels.length, 2 * 3 * width * height);
    for (let n = 0; n < 2; ++n)
        for (let p = 0; p < 3; ++p)
            for (let y = 0; y < height; ++y)
                for (let x = 0; x < width; ++x) {
                    const want = x < run.widths[n] ? 10 * (n + 1) + p : runs.PADDING;
                    assert.strictEqual(run.pixels[((3 * n + p) * height + y) * width + x], want, `line ${n} plane ${p} at ${x},${y}`);
                }
});

test("a line's own output columns are those at the run's pitch whose middle falls on it", () => {
    const table = [[50, 400, 400, 50, 50], [50, 400, 312, 39, 39], [50, 400, 316, 39.5, 40], [1, 8, 7, 0.875, 1],
                   [13, 100, 77, 10.01, 10]];
    for (const [steps, width, own, share, taken] of table) {
        const columns = runs.ownColumns(steps, width, own);
        assert.ok(Math.abs(columns.steps - share) < 1e-9, `${own} of ${width}: ${columns.steps} columns`);
        assert.strictEqual(columns.taken, taken, `${own} of ${width}`);
    }
});
