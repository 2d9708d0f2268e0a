// The worker (line-reader.cjs) on the installed models: what it loads, and what it does when a
// prepared form or the manifest is missing.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { worker, models, manifest, dataDir, digits } = require('./support.cjs');

const u32 = (...values) => {
    const b = Buffer.alloc(4 * values.length);
    values.forEach((v, i) => b.writeUInt32LE(v, 4 * i));
    return b;
};

// A worker on `dir`: its ready line, then one answer per request; stderr kept whole.
function startWorker(dir) {
    const child = spawn(process.execPath, [worker('line-reader.cjs'), dir],
                        { env: Object.assign({}, process.env, { LUMAVEIL_READER_THREADS: '1' }) });
    let out = Buffer.alloc(0), stderr = '';
    const waiting = [];
    child.stderr.on('data', (d) => { stderr += d; });
    // Each answer is a JSON line, a map's bytes after it.
    const take = () => {
        while (waiting.length) {
            const end = out.indexOf(0x0a);
            if (end < 0) return;
            const answer = JSON.parse(out.subarray(0, end).toString('utf8'));
            const size = answer.map ? answer.map[0] * answer.map[1] : 0;
            if (out.length < end + 1 + size) return;
            if (size) answer.bytes = Buffer.from(out.subarray(end + 1, end + 1 + size));
            out = out.subarray(end + 1 + size);
            waiting.shift()(answer);
        }
    };
    child.stdout.on('data', (d) => { out = Buffer.concat([out, d]); take(); });
    const next = () => new Promise((resolve) => { waiting.push(resolve); take(); });
    const exited = new Promise((resolve) => child.on('close', (code) => resolve(code)));
    return {
        next,
        ask: (request) => { child.stdin.write(request); return next(); },
        stop: () => { child.stdin.end(); return exited; },
        exited,
        stderr: () => stderr,
    };
}

// A folder like the data folder, its prepared forms but `missing` there.
function dataWithout(missing) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveil-worker-'));
    for (const name of fs.readdirSync(dataDir))
        if (name !== missing) fs.symlinkSync(path.join(dataDir, name), path.join(dir, name));
    return dir;
}

const height = manifest.reader.height, side = 8 * manifest.detector.stride;
const readRequest = Buffer.concat([Buffer.from('LVR2'), u32(1, 1, 160, height), digits(height, 160, '1047')]);
const detectRequest = Buffer.concat([Buffer.from('LVD3'), u32(2, side, side), digits(side, side, '1047', { top: 100, left: 40 })]);

// Where install wrote no prepared form the worker runs the original as it is: slower, the same
// arithmetic, so the same reading and map within rounding.
test('a model without its prepared form runs as it is, says so, and answers the same', async (t) => {
    const prepared = startWorker(dataDir);
    assert.ok((await prepared.next()).ready);
    const want = { read: await prepared.ask(readRequest), detect: await prepared.ask(detectRequest) };
    assert.strictEqual(await prepared.stop(), 0);
    assert.strictEqual(prepared.stderr(), '');
    // Something to compare: a character for each digit drawn, and the digits' place on the map.
    assert.strictEqual(want.read.lines[0].chars.length, 4, JSON.stringify(want.read));
    assert.strictEqual(want.detect.bytes.length, side * side);
    assert.ok(want.detect.bytes.some((level) => level > 128));

    for (const model of [manifest.reader, manifest.detector]) {
        await t.test(path.basename(model.file), async () => {
            const dir = dataWithout(models.preparedFor(model, 'worker').file);
            const fallback = startWorker(dir);
            const ready = await fallback.next();
            assert.ok(ready.ready, fallback.stderr());
            assert.ok(fallback.stderr().includes(`line-reader: ${path.basename(model.file)} runs as it is`), fallback.stderr());
            const read = await fallback.ask(readRequest), detect = await fallback.ask(detectRequest);
            assert.strictEqual(await fallback.stop(), 0);
            const [got, expected] = [read.lines[0], want.read.lines[0]];
            assert.strictEqual(got.text, expected.text);
            assert.deepStrictEqual(got.chars.map((c) => [c[0], c[2]]), expected.chars.map((c) => [c[0], c[2]]));
            got.chars.forEach((c, i) => assert.ok(Math.abs(c[1] - expected.chars[i][1]) <= 0.002, JSON.stringify([c, expected.chars[i]])));
            let worst = 0;
            for (let i = 0; i < detect.bytes.length; ++i) worst = Math.max(worst, Math.abs(detect.bytes[i] - want.detect.bytes[i]));
            assert.strictEqual(detect.bytes.length, want.detect.bytes.length);
            assert.ok(worst <= 1, `a level off by ${worst}`);
            fs.rmSync(dir, { recursive: true });
        });
    }
});

// Lines of about one width share a run of the model, padded to the widest; each is answered as it
// reads alone: over its own width, the characters it is sure of at the same columns. (The padding
// may tip a character it is unsure of either way, as a line's neighbours in a picture do.)
test('lines read together answer as each line alone', async () => {
    const lines = [[160, '1047'], [400, '1047'], [150, '7014'], [140, '41'], [130, '10'], [100, '71']];
    const request = (id, some) => Buffer.concat([Buffer.from('LVR2'), u32(id, some.length),
                                                 ...some.flatMap(([width, text]) => [u32(width, height), digits(height, width, text)])]);
    const reader = startWorker(dataDir);
    assert.ok((await reader.next()).ready);
    const together = (await reader.ask(request(1, lines))).lines;
    const alone = [];
    for (const [k, line] of lines.entries()) alone.push((await reader.ask(request(10 + k, [line]))).lines[0]);
    assert.strictEqual(await reader.stop(), 0);
    assert.strictEqual(reader.stderr(), '');
    lines.forEach(([width], k) => {
        const [got, want] = [together[k], alone[k]];
        assert.strictEqual(got.width, width);
        assert.ok(Math.abs(got.steps - want.steps) <= 1, `${got.steps} steps against ${want.steps}`);
        const characters = (reading) => [...reading.text].map((c, i) => ({ c, column: reading.chars[i][0], p: reading.chars[i][1] }));
        const sure = characters(want).filter((c) => c.p >= 0.9), theirs = characters(got);
        assert.ok(sure.length > 0, JSON.stringify(want));
        for (const c of sure)
            assert.ok(theirs.some((t) => t.c === c.c && Math.abs(t.column - c.column) <= 1), JSON.stringify([c, got]));
    });
});

test('without its manifest the worker says why and exits', async () => {
    const dir = dataWithout(models.MANIFEST);
    const lone = startWorker(dir);
    assert.strictEqual(await lone.exited, 4);
    assert.match(lone.stderr(), new RegExp(`line-reader: cannot open the model: .*${models.MANIFEST}`));
    fs.rmSync(dir, { recursive: true });
});
