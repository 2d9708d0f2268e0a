// The models' rewrites (model-graph.cjs): the worker's simplified graphs compute what the models do,
// the OpenCV form changes only the Clips, and install writes what the manifest pins.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { worker, models, manifest, dataDir, runtime, stripes } = require('./support.cjs');
const { simplify, clipBoundsAsAttributes, prepare, graphNodes } = require(worker('model-graph.cjs'));

const original = (model) => fs.readFileSync(path.join(dataDir, model.file));
const options = { intraOpNumThreads: 1, graphOptimizationLevel: 'all' };

// The model's output for `bytes` normalised as it was trained, and the simplified graph's for the bytes.
async function outputs(ort, model, simplified, [h, w]) {
    const bytes = stripes(h, w), plane = h * w, pixels = models.pixels(model.normalisation);
    const input = new Float32Array(3 * plane);
    for (let c = 0; c < 3; ++c) for (let i = 0; i < plane; ++i) input[c * plane + i] = bytes[c * plane + i] * pixels.scale[c] + pixels.shift[c];
    const a = await ort.InferenceSession.create(original(model), options), b = await ort.InferenceSession.create(simplified, options);
    const want = (await a.run({ [a.inputNames[0]]: new ort.Tensor('float32', input, [1, 3, h, w]) }))[a.outputNames[0]];
    const got = await b.run({ [b.inputNames[0]]: new ort.Tensor('uint8', bytes, [1, 3, h, w]) });
    return { want, got: b.outputNames.map((n) => got[n].data) };
}

// Scale and shift folded into the convolutions, hard swish in two passes with its gate a fused
// depthwise convolution and the learned scale after it folded in, bytes in, levels out: the same
// arithmetic, so a line reads and a picture's map comes out as the original models give them.
test('the simplified graphs compute what the models do, within float rounding', async (t) => {
    const ort = runtime();
    const cases = [
        { name: 'reader', model: manifest.reader, size: [manifest.reader.height, 320], levels: false, tolerance: 1e-3 },
        // A level off by more than its rounding fails.
        { name: 'detector', model: manifest.detector, size: [8 * manifest.detector.stride, 5 * manifest.detector.stride], levels: true, tolerance: 1 },
    ];
    for (const c of cases) {
        await t.test(c.name, async () => {
            const simplified = simplify(original(c.model), { pixels: models.pixels(c.model.normalisation), levels: c.levels });
            for (const pass of ['affine', 'inputAffine', 'hardSwish', 'gates', 'scaledSwish'])
                assert.ok(simplified.stats[pass] > 0, `${pass}: ${JSON.stringify(simplified.stats)}`);
            const { want, got: [got] } = await outputs(ort, c.model, simplified.bytes, c.size);
            assert.strictEqual(got.length, want.data.length);
            let worst = 0;
            for (let i = 0; i < want.data.length; ++i) {
                const expected = c.levels ? Math.min(255, Math.max(0, Math.round(want.data[i] * 255))) : want.data[i];
                worst = Math.max(worst, Math.abs(expected - got[i]));
            }
            assert.ok(worst <= c.tolerance, `worst difference ${worst}`);
        });
    }
});

test("the reader's three likeliest classes a step are those of every class", async () => {
    const reader = manifest.reader, k = models.preparedFor(reader, 'worker').best;
    assert.strictEqual(k, 3);
    const simplified = simplify(original(reader), { pixels: models.pixels(reader.normalisation), best: k });
    const { want, got: [values, classes] } = await outputs(runtime(), reader, simplified.bytes, [reader.height, 320]);
    const [, steps, count] = want.dims;
    assert.ok(steps > 10, `${steps} steps`);
    const mismatched = [];
    for (let t = 0; t < steps; ++t) {
        const row = want.data.subarray(t * count, (t + 1) * count);
        let first = 0, second = 1;
        for (let c = 1; c < count; ++c) if (row[c] > row[first]) first = c;
        for (let c = 1; c < count; ++c) if (c !== first && (second === first || row[c] > row[second])) second = c;
        const got = [0, 1, 2].map((n) => Number(classes[k * t + n]));
        const runnerUp = got.slice(1).find((c) => c !== 0);
        if (got[0] !== first || runnerUp !== second || Math.abs(values[k * t] - row[first]) > 1e-3) mismatched.push(t);
    }
    assert.deepStrictEqual(mismatched, []);
});

test('bytes that are no model are refused', () => {
    for (const rewrite of [simplify, clipBoundsAsAttributes, graphNodes])
        assert.throws(() => rewrite(Buffer.from('not a model at all')), undefined, rewrite.name);
});

test("for OpenCV each Clip's constant bounds become attributes, and nothing else changes", () => {
    const bytes = original(manifest.detector);
    const before = graphNodes(bytes), rewritten = clipBoundsAsAttributes(bytes), after = graphNodes(rewritten.bytes);
    const value = new Map(before.filter((n) => n.value && n.value.length === 1).map((n) => [n.outputs[0], n.value[0]]));
    const bounded = before.filter((n) => n.op === 'Clip' && n.inputs.length === 3);
    assert.ok(bounded.length > 0, 'the detector gives its Clip bounds as inputs');
    assert.strictEqual(rewritten.stats.clips, bounded.length);
    assert.strictEqual(after.length, before.length);
    before.forEach((was, i) => {
        const expected = was.op === 'Clip' && was.inputs.length === 3
            ? Object.assign({}, was, { inputs: was.inputs.slice(0, 1), attributes: { min: value.get(was.inputs[1]), max: value.get(was.inputs[2]) } })
            : was;
        assert.deepStrictEqual(after[i], expected, `node ${i} (${was.op})`);
    });
});

test('a model whose Clips hold their bounds already comes out byte for byte', () => {
    const bytes = original(manifest.reader);
    const rewritten = clipBoundsAsAttributes(bytes);
    assert.strictEqual(rewritten.stats.clips, 0);
    assert.ok(rewritten.bytes.equals(bytes));
});

test('a Clip bound that is no constant is refused', () => {
    const bytes = Buffer.from(original(manifest.detector));
    const clip = graphNodes(bytes).find((n) => n.op === 'Clip' && n.inputs.length === 3);
    // The bound as a node's input (field 1, length-delimited), renamed to a value nothing makes.
    const bound = clip.inputs[1], field = Buffer.concat([Buffer.from([0x0a, bound.length]), Buffer.from(bound)]);
    const at = bytes.indexOf(field);
    assert.ok(at >= 0);
    bytes.fill('x'.charCodeAt(0), at + 2, at + field.length);
    assert.throws(() => clipBoundsAsAttributes(bytes), /a Clip bound is not a constant/);
});

test('the prepared forms the manifest pins are what the rewrites make of the pinned models', () => {
    const prepared = models.preparedFiles(manifest);
    assert.deepStrictEqual(prepared.map(({ form }) => form.for).sort(), ['opencv', 'worker', 'worker']);
    for (const { model, form } of prepared) {
        const made = prepare(original(model), model, form).bytes;
        assert.strictEqual(crypto.createHash('sha256').update(made).digest('hex'), form.sha256, form.file);
    }
});

test("install's check names each file missing or changed", () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveil-models-'));
    fs.writeFileSync(path.join(dir, 'kept'), 'kept');
    fs.writeFileSync(path.join(dir, 'changed'), 'changed');
    const pinned = models.sha256(path.join(dir, 'kept'));
    const wrong = models.mismatches(dir, ['kept', 'changed', 'gone'].map((file) => ({ file, sha256: pinned })));
    assert.deepStrictEqual(wrong, [`changed: checksum ${models.sha256(path.join(dir, 'changed'))}, pinned ${pinned}`, 'gone: missing']);
    fs.rmSync(dir, { recursive: true });
});

test('install writes every prepared form, and fails on one that is not as pinned', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveil-models-'));
    fs.symlinkSync(path.join(dataDir, 'node_modules'), path.join(dir, 'node_modules'));
    const altered = JSON.parse(JSON.stringify(manifest));
    const [wrong, ...right] = models.preparedFiles(altered).map(({ form }) => form);
    wrong.sha256 = '0'.repeat(64);
    fs.writeFileSync(path.join(dir, models.MANIFEST), JSON.stringify(altered));
    const run = (...args) => spawnSync(process.execPath, [worker('model-graph.cjs'), ...args, dir], { encoding: 'utf8' });
    const install = run();
    assert.strictEqual(install.status, 1, install.stderr);
    assert.match(install.stderr, new RegExp(`${wrong.file}: checksum [0-9a-f]{64}, pinned 0{64}`));
    assert.deepStrictEqual(models.mismatches(dir, right), []);
    assert.strictEqual(run('--check').status, 1);
    fs.writeFileSync(path.join(dir, models.MANIFEST), JSON.stringify(manifest));
    const check = run('--check');
    assert.strictEqual(check.status, 0, check.stderr);
    fs.rmSync(dir, { recursive: true });
});
