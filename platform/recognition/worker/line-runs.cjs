// Which lines of a read request share one run of the line model, and the picture they make there.
// Lines of about one width go together, each padded on the right with mid-grey to the widest: a run
// of several narrow lines takes less time and work than each line alone (a screen's lines in about
// 8 % less time).
'use strict';

// The widest line in a run at most this many times as wide as the narrowest, and all of them together
// at most this many pixels across: half the app's widest piece, so that a run fits in the buffers
// the runtime keeps for the widest lines.
const SPREAD = 1.3;
const MOST_WIDTH = 512;
// Mid-grey: nought once normalised, which is how the model was trained to see the room after a line.
const PADDING = 128;

// The runs of `lines` ({width, height}) as lists of their indices, each widest first.
function runsOf(lines) {
    const order = lines.map((_, i) => i).sort((a, b) => lines[b].width - lines[a].width);
    const runs = [];
    for (const i of order) {
        const run = runs[runs.length - 1], widest = run && lines[run[0]];
        if (run && lines[i].height === widest.height && lines[i].width * SPREAD >= widest.width &&
            (run.length + 1) * widest.width <= MOST_WIDTH)
            run.push(i);
        else
            runs.push([i]);
    }
    return runs;
}

// One picture of `lines` ({width, height, pixels}: planes of bytes, red, green, blue), each as wide as
// the first (the widest), each line's planes after the one's before: {width, height, pixels, widths}.
function padded(lines) {
    const { width, height } = lines[0], plane = width * height;
    const pixels = new Uint8Array(lines.length * 3 * plane).fill(PADDING);
    lines.forEach((line, n) => {
        for (let p = 0; p < 3; ++p)
            for (let y = 0; y < height; ++y) {
                const from = (p * height + y) * line.width;
                pixels.set(line.pixels.subarray(from, from + line.width), (3 * n + p) * plane + y * width);
            }
    });
    return { width, height, pixels, widths: lines.map((line) => line.width) };
}

// A line's share of its run's `steps` output columns over `width` pixels, for the `own` pixels it
// fills: `steps`, as many columns as cover it at the run's pitch (a fraction: the last may reach past
// its end), and `taken`, the columns whose middle falls on it (those past it read the padding).
function ownColumns(steps, width, own) {
    const share = steps * own / width;
    return { steps: share, taken: Math.min(steps, Math.max(1, Math.round(share))) };
}

module.exports = { SPREAD, MOST_WIDTH, PADDING, runsOf, padded, ownColumns };
