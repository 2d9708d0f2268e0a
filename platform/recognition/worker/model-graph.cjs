// The line models' graphs with the same arithmetic in fewer passes over memory.
//
// Both models follow each convolution with a learned scale and shift (x * s + b) and then a hard
// swish written out as four operations (x * clip(x + 3, 0, 6) / 6), each its own pass over a large
// feature map; on the CPU these passes took as long as the convolutions. Here the scale and shift
// go into the convolution's weights and bias, a shift before a 1x1 convolution without padding goes
// into it from its input side, and the hard swish becomes x * HardSigmoid(x), its gate a depthwise
// convolution with the hard sigmoid fused so the runtime keeps the map in its blocked layout.
// Outputs differ from the original graph's by float rounding only.
//
// The models can also take their picture as it comes, bytes 0..255 in planes, normalising it in
// the graph, and give probabilities as levels 0..255: the worker's script then converts no pixel.
//
// The detector has a second form, for OpenCV's DNN module (4.6 reads Clip only with its bounds as
// attributes, the form before opset 11; the model gives them as constant inputs).
//
// Run once at install, never as the worker starts:
//   node model-graph.cjs DATA_DIR          writes the prepared forms models.json names into DATA_DIR
//   node model-graph.cjs --check DATA_DIR  exits 1 unless every pinned and prepared file is as pinned
//
// simplify(bytes, options) -> { bytes, stats }: an ONNX model's bytes in, the simplified model's
// out; throws on a model it can't parse or change as asked. Patterns it doesn't find are left as
// they are. options.pixels = { scale: [r, g, b], shift: [r, g, b] }: the input becomes uint8, each
// channel normalised as level * scale + shift; options.levels: the output becomes uint8, each
// probability times 255, rounded half to even and clamped; options.best = k: the output becomes the k
// most likely classes at each step, two outputs (their probabilities, then their classes as int64),
// so the script reads k numbers a step rather than every class.
// clipBoundsAsAttributes(bytes) -> { bytes, stats }: the OpenCV form, each Clip's constant bounds
// made attributes and nothing else changed; throws where a bound is not a constant.
// prepare(bytes, model, form): the prepared form of a model that models.json describes.
'use strict';

// ---- protobuf wire format: a message is a list of fields {n, w, v}
// Varints as numbers while they fit one exactly, else as BigInt (negative int64s take ten bytes).
function readVarint(buf, pos) {
    let r = 0, scale = 1;
    for (let i = 0; i < 7; ++i) {
        const b = buf[pos++];
        if (b === undefined) throw new Error('truncated varint');
        r += (b & 0x7f) * scale;
        if (!(b & 0x80)) return [r, pos];
        scale *= 128;
    }
    let big = BigInt(r), shift = 49n;
    for (;;) {
        const b = buf[pos++];
        if (b === undefined) throw new Error('truncated varint');
        big |= BigInt(b & 0x7f) << shift;
        if (!(b & 0x80)) return [big, pos];
        shift += 7n;
    }
}
function decode(buf) {
    const fields = [];
    let pos = 0;
    while (pos < buf.length) {
        let key, len;
        [key, pos] = readVarint(buf, pos);
        const n = Math.floor(Number(key) / 8), w = Number(key) % 8;
        if (w === 0) { let v; [v, pos] = readVarint(buf, pos); fields.push({ n, w, v }); continue; }
        const size = w === 2 ? ([len, pos] = readVarint(buf, pos), Number(len)) : w === 5 ? 4 : w === 1 ? 8 : -1;
        if (size < 0 || pos + size > buf.length) throw new Error('bad field');
        fields.push({ n, w, v: buf.subarray(pos, pos + size) });
        pos += size;
    }
    return fields;
}
// Encoding: each field's key, then its value; a number varint while it fits 49 bits.
function varintBytes(v) {
    if (typeof v === 'number' && v >= 0 && v < 2 ** 49) {
        const out = [];
        do { let b = v % 128; v = Math.floor(v / 128); if (v) b |= 0x80; out.push(b); } while (v);
        return out;
    }
    v = BigInt.asUintN(64, BigInt(v));
    const out = [];
    do { let b = Number(v & 0x7fn); v >>= 7n; if (v) b |= 0x80; out.push(b); } while (v);
    return out;
}
function encode(fields) {
    let size = 0;
    const heads = fields.map((f) => {
        const head = varintBytes(f.n * 8 + f.w);
        if (f.w === 0) head.push(...varintBytes(f.v));
        else if (f.w === 2) head.push(...varintBytes(f.v.length));
        size += head.length + (f.w === 0 ? 0 : f.v.length);
        return head;
    });
    const out = Buffer.allocUnsafe(size);
    let at = 0;
    fields.forEach((f, k) => {
        for (const b of heads[k]) out[at++] = b;
        if (f.w !== 0) at += (Buffer.isBuffer(f.v) ? f.v : Buffer.from(f.v.buffer, f.v.byteOffset, f.v.byteLength)).copy(out, at);
    });
    return out;
}
const text = (f) => f.v.toString('utf8');
// An int64 field's value (negative ones came as BigInt).
const signed = (v) => (typeof v === 'bigint' ? Number(BigInt.asIntN(64, v)) : v);
const bytesField = (n, v) => ({ n, w: 2, v: Buffer.isBuffer(v) ? v : Buffer.from(v, 'utf8') });

// ONNX field numbers used here.
const MODEL = { graph: 7 }, GRAPH = { node: 1, initializer: 5, input: 11, output: 12 };
const VALUE = { name: 1, type: 2 }, TYPE = { tensor: 1 }, TENSOR_TYPE = { elem: 1 };
const UINT8 = 2, INT64 = 7, ATTR_INT = 2;
const NODE = { input: 1, output: 2, name: 3, op: 4, attribute: 5 };
const ATTR = { name: 1, f: 2, i: 3, t: 5, ints: 8, type: 20 };
const TENSOR = { dims: 1, type: 2, floats: 4, name: 8, raw: 9 };
const FLOAT = 1, ATTR_FLOAT = 1;
const ATTR_STRINGS = { s: 4, floats: 7 }, ATTR_STRING = 3, ATTR_FLOATS = 6, ATTR_INTS = 7;
const NODE_DOMAIN = 7, MODEL_OPSET = 8, OPSET = { domain: 1, version: 2 };
// The runtime's own operators (its fused convolution).
const RUNTIME_DOMAIN = 'com.microsoft';

// ---- a graph's nodes, editable
class Node {
    constructor(fields) { this.fields = fields; }
    get op() { return text(this.fields.find((f) => f.n === NODE.op)); }
    get inputs() { return this.fields.filter((f) => f.n === NODE.input).map(text); }
    get outputs() { return this.fields.filter((f) => f.n === NODE.output).map(text); }
    setInputs(names) { this.fields = this.fields.filter((f) => f.n !== NODE.input); this.fields.unshift(...names.map((s) => bytesField(NODE.input, s))); }
    setOutputs(names) {
        const at = this.fields.findIndex((f) => f.n === NODE.output);
        this.fields = this.fields.filter((f) => f.n !== NODE.output);
        this.fields.splice(Math.max(0, at), 0, ...names.map((s) => bytesField(NODE.output, s)));
    }
    attributes() {
        const all = {};
        for (const f of this.fields.filter((f) => f.n === NODE.attribute)) {
            const a = decode(f.v);
            const name = text(a.find((x) => x.n === ATTR.name));
            const fl = a.find((x) => x.n === ATTR.f), i = a.find((x) => x.n === ATTR.i), t = a.find((x) => x.n === ATTR.t);
            const ints = [];
            for (const x of a.filter((x) => x.n === ATTR.ints)) {
                if (x.w === 0) ints.push(signed(x.v));
                else for (let p = 0; p < x.v.length;) { let v; [v, p] = readVarint(x.v, p); ints.push(signed(v)); }
            }
            all[name] = fl ? fl.v.readFloatLE(0) : i ? signed(i.v) : t ? t.v : ints;
        }
        return all;
    }
}
function floatAttribute(name, value) {
    const f = Buffer.alloc(4); f.writeFloatLE(value);
    return { n: NODE.attribute, w: 2, v: encode([bytesField(ATTR.name, name), { n: ATTR.f, w: 5, v: f }, { n: ATTR.type, w: 0, v: ATTR_FLOAT }]) };
}
function makeNode(op, inputs, outputs, name, floats = {}, ints = {}) {
    const fields = [...inputs.map((s) => bytesField(NODE.input, s)), ...outputs.map((s) => bytesField(NODE.output, s)),
                    bytesField(NODE.name, name), bytesField(NODE.op, op)];
    for (const [k, v] of Object.entries(floats)) fields.push(floatAttribute(k, v));
    for (const [k, v] of Object.entries(ints))
        fields.push({ n: NODE.attribute, w: 2, v: encode([bytesField(ATTR.name, k), { n: ATTR.i, w: 0, v }, { n: ATTR.type, w: 0, v: ATTR_INT }]) });
    return new Node(fields);
}

// A depthwise 1x1 convolution of `x`'s channels, each times `scale` plus `shift`, into `output`: its
// weight and bias constants, then the node. With `gated`, a hard sigmoid of the result, fused into
// the convolution as the runtime's own operator.
function depthwiseNodes(name, x, output, channels, scale, shift, gated) {
    const attributes = [
        encode([bytesField(ATTR.name, 'group'), { n: ATTR.i, w: 0, v: channels }, { n: ATTR.type, w: 0, v: ATTR_INT }]),
        encode([bytesField(ATTR.name, 'kernel_shape'), { n: ATTR.ints, w: 2, v: Buffer.from([1, 1]) }, { n: ATTR.type, w: 0, v: ATTR_INTS }]),
    ];
    if (gated) {
        const params = Buffer.alloc(8);
        params.writeFloatLE(1 / 6, 0); params.writeFloatLE(0.5, 4);
        attributes.push(encode([bytesField(ATTR.name, 'activation'), bytesField(ATTR_STRINGS.s, 'HardSigmoid'), { n: ATTR.type, w: 0, v: ATTR_STRING }]),
                        encode([bytesField(ATTR.name, 'activation_params'), { n: ATTR_STRINGS.floats, w: 2, v: params }, { n: ATTR.type, w: 0, v: ATTR_FLOATS }]));
    }
    const node = new Node([bytesField(NODE.input, x), bytesField(NODE.input, `${name}.w`), bytesField(NODE.input, `${name}.b`),
                           bytesField(NODE.output, output), bytesField(NODE.name, name), bytesField(NODE.op, gated ? 'FusedConv' : 'Conv'),
                           ...attributes.map((v) => ({ n: NODE.attribute, w: 2, v })), ...(gated ? [bytesField(NODE_DOMAIN, RUNTIME_DOMAIN)] : [])]);
    return [constantNode(`${name}.w`, [channels, 1, 1, 1], new Float32Array(channels).fill(scale)),
            constantNode(`${name}.b`, [channels], new Float32Array(channels).fill(shift)), node];
}

// A graph input or output's description with its element type set to `type`.
function retyped(valueInfo, type) {
    const info = decode(valueInfo);
    const typeField = info.find((f) => f.n === VALUE.type);
    const typeProto = typeField && decode(typeField.v);
    const tensorField = typeProto && typeProto.find((f) => f.n === TYPE.tensor);
    if (!tensorField) throw new Error('not a tensor');
    const tensor = decode(tensorField.v).filter((f) => f.n !== TENSOR_TYPE.elem);
    tensorField.v = encode([{ n: TENSOR_TYPE.elem, w: 0, v: type }, ...tensor]);
    typeField.v = encode(typeProto);
    return encode(info);
}

// A float tensor held by a Constant node: its dims and values (a copy), or null.
function constantTensor(node) {
    if (node.op !== 'Constant') return null;
    const t = node.attributes().value;
    return t ? floatTensor(decode(t)) : null;
}
// A float tensor's dims and values (a copy) from its fields, or null when it holds another type.
function floatTensor(fields) {
    const type = fields.find((f) => f.n === TENSOR.type);
    if (!type || Number(type.v) !== FLOAT) return null;
    const dims = [];
    for (const d of fields.filter((f) => f.n === TENSOR.dims)) {
        if (d.w === 0) dims.push(Number(d.v));
        else for (let p = 0; p < d.v.length;) { let v; [v, p] = readVarint(d.v, p); dims.push(Number(v)); }
    }
    const raw = fields.find((f) => f.n === TENSOR.raw);
    let values;
    if (raw) {
        values = new Float32Array(Uint8Array.from(raw.v).buffer);
    } else {
        const packed = fields.filter((f) => f.n === TENSOR.floats);
        const all = [];
        for (const f of packed) {
            if (f.w === 5) all.push(f.v.readFloatLE(0));
            else for (let p = 0; p < f.v.length; p += 4) all.push(f.v.readFloatLE(p));
        }
        values = Float32Array.from(all);
    }
    return { dims, values };
}
function constantNode(name, dims, values) {
    const raw = Buffer.from(values.buffer, values.byteOffset, values.byteLength);
    const tensor = encode([...dims.map((d) => ({ n: TENSOR.dims, w: 0, v: d })), { n: TENSOR.type, w: 0, v: FLOAT },
                           bytesField(8, name), { n: TENSOR.raw, w: 2, v: raw }]);
    const attr = encode([bytesField(ATTR.name, 'value'), { n: ATTR.t, w: 2, v: tensor }, { n: ATTR.type, w: 0, v: 4 }]);
    return new Node([bytesField(NODE.output, name), bytesField(NODE.name, name), bytesField(NODE.op, 'Constant'),
                     { n: NODE.attribute, w: 2, v: attr }]);
}

// ---- a model's graph: its nodes in order, who makes and who reads each value, and the edits made
class Graph {
    constructor(fields) {
        this.fields = fields;
        this.nodes = fields.filter((f) => f.n === GRAPH.node).map((f) => new Node(decode(f.v)));
        this.outputs = new Set(fields.filter((f) => f.n === GRAPH.output).map((f) => text(decode(f.v).find((x) => x.n === VALUE.name))));
        this.removed = new Set();
        this.added = new Map();  // node -> nodes placed before it
        this.serial = 0;
        this.stats = { affine: 0, inputAffine: 0, hardSwish: 0, gates: 0, scaledSwish: 0 };
        this.index();
    }
    // Who makes and who reads each value among the nodes as edited so far.
    index() {
        this.producer = new Map();
        this.consumers = new Map();
        for (const n of this.edited()) {
            for (const o of n.outputs) this.producer.set(o, n);
            for (const i of n.inputs) { if (!this.consumers.has(i)) this.consumers.set(i, []); this.consumers.get(i).push(n); }
        }
    }
    readers(name) { return this.consumers.get(name) || []; }
    // The one node reading `name`, when only one does and it is no graph output.
    only(name) { const c = this.readers(name); return c.length === 1 && !this.outputs.has(name) ? c[0] : null; }
    live(node) { return node && !this.removed.has(node); }
    scalar(name) { const p = this.producer.get(name); const t = p && constantTensor(p); return t && t.values.length === 1 ? t.values[0] : null; }
    // The scalar input and the other input of a two-input node, or null.
    withScalar(node) {
        if (node.inputs.length !== 2) return null;
        const [a, b] = node.inputs;
        if (this.scalar(a) !== null) return { k: this.scalar(a), x: b };
        if (this.scalar(b) !== null) return { k: this.scalar(b), x: a };
        return null;
    }
    // x * s + b (a Mul then an Add by scalars) ending in `add`: its s, b and x, or null.
    affineEndingIn(add) {
        if (!this.live(add) || add.op !== 'Add') return null;
        const b = this.withScalar(add), mul = b && this.producer.get(b.x);
        if (!this.live(mul) || mul.op !== 'Mul' || this.only(b.x) !== add) return null;
        const s = this.withScalar(mul);
        return s && { s: s.k, b: b.k, x: s.x, mul, add };
    }
    // x * s + b (a Mul then an Add by scalars) reading `x`, its only reader: its s, b and end, or null.
    affineReading(x) {
        const mul = this.only(x);
        const s = mul && mul.op === 'Mul' ? this.withScalar(mul) : null, add = s && this.only(mul.outputs[0]);
        const b = add && add.op === 'Add' ? this.withScalar(add) : null;
        return b && { s: s.k, b: b.k, mul, add };
    }
    // The graph's single input or output description.
    single(n) {
        const all = this.fields.filter((f) => f.n === n);
        if (all.length !== 1) throw new Error('not one graph ' + (n === GRAPH.input ? 'input' : 'output'));
        return all[0];
    }
    // The nodes in order, each one added placed before the node it was added for, the removed left out.
    edited() {
        const all = [];
        for (const n of this.nodes) {
            if (this.added.has(n)) all.push(...this.added.get(n));
            if (!this.removed.has(n)) all.push(n);
        }
        return all;
    }
    // Places `nodes` before `node`, after any placed there already.
    addBefore(node, ...nodes) {
        if (!this.added.has(node)) this.added.set(node, []);
        this.added.get(node).push(...nodes);
    }
    // The nodes as edited, constants nobody reads any more left out, as the graph's bytes.
    bytes(first = [], last = []) {
        let kept = [...first, ...this.edited(), ...last];
        const read = new Set(this.outputs);
        for (const n of kept) for (const i of n.inputs) read.add(i);
        kept = kept.filter((n) => n.op !== 'Constant' || n.outputs.some((o) => read.has(o)));
        const others = this.fields.filter((f) => f.n !== GRAPH.node);
        return encode([...kept.map((n) => ({ n: GRAPH.node, w: 2, v: encode(n.fields) })), ...others]);
    }
}

// x * s + b right after a convolution: into its weights and bias. A 1x1 convolution without padding
// whose input is h * s + b: the same, from its input side.
function foldAffines(g) {
    for (const conv of g.nodes) {
        if (conv.op !== 'Conv' || g.removed.has(conv)) continue;
        const [x, wName, bName] = conv.inputs;
        const wNode = g.producer.get(wName), wt = wNode && constantTensor(wNode);
        if (!wt || wt.dims.length !== 4 || g.readers(wName).length !== 1) continue;
        const bNode = bName ? g.producer.get(bName) : null, bt = bNode ? constantTensor(bNode) : null;
        if (bName && (!bt || g.readers(bName).length !== 1)) continue;
        const outs = wt.dims[0], per = wt.values.length / outs;
        const weights = wt.values, bias = bt ? bt.values : new Float32Array(outs);
        const attrs = conv.attributes();
        const pointwise = wt.dims[2] === 1 && wt.dims[3] === 1 && (attrs.pads || []).every((p) => p === 0) && (attrs.group || 1) === 1;
        const before = pointwise && g.only(x) === conv ? g.affineEndingIn(g.producer.get(x)) : null;
        if (before) {
            for (let o = 0; o < outs; ++o) {
                let sum = 0;
                for (let k = 0; k < per; ++k) sum += weights[o * per + k];
                bias[o] += before.b * sum;
                for (let k = 0; k < per; ++k) weights[o * per + k] *= before.s;
            }
            g.removed.add(before.add); g.removed.add(before.mul);
            ++g.stats.inputAffine;
        }
        const after = g.affineReading(conv.outputs[0]);
        if (after) {
            for (let o = 0; o < outs; ++o) {
                bias[o] = bias[o] * after.s + after.b;
                for (let k = 0; k < per; ++k) weights[o * per + k] *= after.s;
            }
            conv.setOutputs([after.add.outputs[0]]);
            g.removed.add(after.mul); g.removed.add(after.add);
            ++g.stats.affine;
        }
        if (!before && !after) continue;
        const w2 = `lv.w.${g.serial}`, b2 = `lv.b.${g.serial++}`;
        g.added.set(conv, [constantNode(w2, wt.dims, weights), constantNode(b2, [outs], bias)]);
        conv.setInputs([before ? before.x : x, w2, b2]);
        g.removed.add(wNode); if (bNode) g.removed.add(bNode);
    }
    g.index();
}

// x * clip(x + 3, 0, 6) / 6: x * HardSigmoid(x).
function fuseHardSwish(g) {
    for (const add of g.nodes) {
        if (add.op !== 'Add' || g.removed.has(add)) continue;
        const three = g.withScalar(add);
        if (!three || three.k !== 3) continue;
        const x = three.x, clip = g.only(add.outputs[0]);
        if (!clip || clip.op !== 'Clip') continue;
        // Its bounds are attributes before opset 11, inputs since.
        const ca = clip.attributes();
        const [low, high] = clip.inputs.length === 3 ? [g.scalar(clip.inputs[1]), g.scalar(clip.inputs[2])] : [ca.min, ca.max];
        if (low !== 0 || high !== 6) continue;
        const mul = g.only(clip.outputs[0]);
        if (!mul || mul.op !== 'Mul' || !mul.inputs.includes(x)) continue;
        const div = g.only(mul.outputs[0]);
        const six = div && div.op === 'Div' && div.inputs[0] === mul.outputs[0] ? g.scalar(div.inputs[1]) : null;
        if (six !== 6) continue;
        const gate = `lv.gate.${g.serial++}`;
        div.fields = makeNode('Mul', [x, gate], div.outputs, `${gate}.mul`).fields;
        g.removed.add(add); g.removed.add(clip); g.removed.add(mul);
        g.addBefore(div, ...(gateInLayout(g, x, gate, div) || [makeNode('HardSigmoid', [x], [gate], gate, { alpha: 1 / 6, beta: 0.5 })]));
        ++g.stats.hardSwish;
    }
}

// The hard swish x * HardSigmoid(x) of a convolution's output x, with its gate as a depthwise
// convolution with the hard sigmoid fused: the runtime keeps convolutions, their fused activations
// and products of two maps of one shape in its blocked channel layout, while a HardSigmoid node, or
// a product with a scalar, takes the map out of that layout and back (two reorders a layer, a third
// of the reader's time with the HardSigmoid and Mul passes). A learned x * s + b after the swish
// goes too: s into the convolution (and 1 / s into the gate, which must see x), b into a depthwise
// convolution of its own. The gate's nodes, or null where x is not a convolution's alone.
function gateInLayout(g, x, gate, swish) {
    const conv = g.producer.get(x);
    if (!g.live(conv) || conv.op !== 'Conv' || g.readers(x).length !== 2 || g.outputs.has(x)) return null;
    const [input, wName, bName] = conv.inputs;
    const wNode = g.producer.get(wName), wt = wNode && constantTensor(wNode);
    if (!wt || wt.dims.length !== 4 || g.readers(wName).length !== 1) return null;
    const bNode = bName ? g.producer.get(bName) : null, bt = bNode ? constantTensor(bNode) : null;
    if (bName && (!bt || g.readers(bName).length !== 1)) return null;
    const channels = wt.dims[0];
    const affine = g.affineReading(swish.outputs[0]);
    const s = affine && affine.s !== 0 && Number.isFinite(1 / affine.s) ? affine.s : 1;
    if (s !== 1) {
        const bias = bt ? bt.values : new Float32Array(channels);
        for (let i = 0; i < wt.values.length; ++i) wt.values[i] *= s;
        for (let i = 0; i < channels; ++i) bias[i] *= s;
        const w2 = `lv.w.${g.serial}`, b2 = `lv.b.${g.serial++}`;
        g.addBefore(conv, constantNode(w2, wt.dims, wt.values), constantNode(b2, [channels], bias));
        conv.setInputs([input, w2, b2]);
        const shift = depthwiseNodes(`lv.shift.${g.serial++}`, swish.outputs[0], affine.add.outputs[0], channels, 1, affine.b, false);
        affine.add.fields = shift.pop().fields;
        g.addBefore(affine.add, ...shift);
        g.removed.add(affine.mul);
        ++g.stats.scaledSwish;
    }
    ++g.stats.gates;
    return depthwiseNodes(gate, x, gate, channels, 1 / s, 0, true);
}

// The picture's bytes, cast and normalised per channel before the first layer reads them: the nodes
// to place first.
function takeBytes(g, pixels) {
    const input = g.single(GRAPH.input);
    const name = text(decode(input.v).find((f) => f.n === VALUE.name));
    for (const n of g.nodes) if (n.inputs.includes(name)) n.setInputs(n.inputs.map((i) => (i === name ? 'lv.input' : i)));
    input.v = retyped(input.v, UINT8);
    return [constantNode('lv.input.scale', [1, 3, 1, 1], Float32Array.from(pixels.scale)),
            constantNode('lv.input.shift', [1, 3, 1, 1], Float32Array.from(pixels.shift)),
            makeNode('Cast', [name], ['lv.input.float'], 'lv.input.float', {}, { to: FLOAT }),
            makeNode('Mul', ['lv.input.float', 'lv.input.scale'], ['lv.input.scaled'], 'lv.input.scaled'),
            makeNode('Add', ['lv.input.scaled', 'lv.input.shift'], ['lv.input'], 'lv.input')];
}

// Probabilities as levels: times 255, rounded half to even, clamped, as bytes. The nodes to place last.
function giveLevels(g) {
    const output = g.single(GRAPH.output);
    const name = text(decode(output.v).find((f) => f.n === VALUE.name));
    const last = g.producer.get(name);
    if (!last || g.removed.has(last)) throw new Error('no node gives the output');
    last.setOutputs(last.outputs.map((o) => (o === name ? 'lv.probability' : o)));
    output.v = retyped(output.v, UINT8);
    return [constantNode('lv.levels', [], Float32Array.of(255)), constantNode('lv.zero', [], Float32Array.of(0)),
            makeNode('Mul', ['lv.probability', 'lv.levels'], ['lv.scaled'], 'lv.scaled'),
            makeNode('Round', ['lv.scaled'], ['lv.rounded'], 'lv.rounded'),
            makeNode('Clip', ['lv.rounded', 'lv.zero', 'lv.levels'], ['lv.clipped'], 'lv.clipped'),
            makeNode('Cast', ['lv.clipped'], [name], 'lv.bytes', {}, { to: UINT8 })];
}

// The k most likely classes along the output's last axis: the graph's output becomes two, their
// probabilities under the output's own name and their classes under `${name}.classes`.
function giveBest(g, k) {
    const output = g.single(GRAPH.output);
    const name = text(decode(output.v).find((f) => f.n === VALUE.name));
    const last = g.producer.get(name);
    if (!last || g.removed.has(last)) throw new Error('no node gives the output');
    last.setOutputs(last.outputs.map((o) => (o === name ? 'lv.classes' : o)));
    const classes = `${name}.classes`;
    const described = (n, type) => encode([bytesField(VALUE.name, n), { n: VALUE.type, w: 2, v: encode([{ n: TYPE.tensor, w: 2, v: encode([{ n: TENSOR_TYPE.elem, w: 0, v: type }]) }]) }]);
    output.v = described(name, FLOAT);
    g.fields.splice(g.fields.indexOf(output) + 1, 0, { n: GRAPH.output, w: 2, v: described(classes, INT64) });
    g.outputs.add(classes);
    return [makeNode('TopK', ['lv.classes'], [name, classes], 'lv.best', {}, { k, axis: -1 })];
}

function simplify(modelBytes, options = {}) {
    const model = decode(modelBytes);
    const graphField = model.find((f) => f.n === MODEL.graph);
    if (!graphField) throw new Error('no graph');
    const g = new Graph(decode(graphField.v));
    foldAffines(g);
    fuseHardSwish(g);
    const first = options.pixels ? takeBytes(g, options.pixels) : [];
    const last = options.levels ? giveLevels(g) : options.best ? giveBest(g, options.best) : [];
    graphField.v = g.bytes(first, last);
    const imports = model.filter((f) => f.n === MODEL_OPSET).map((f) => decode(f.v).find((x) => x.n === OPSET.domain)).filter(Boolean).map(text);
    if (g.stats.gates && !imports.includes(RUNTIME_DOMAIN))
        model.push({ n: MODEL_OPSET, w: 2, v: encode([bytesField(OPSET.domain, RUNTIME_DOMAIN), { n: OPSET.version, w: 0, v: 1 }]) });
    return { bytes: encode(model), stats: g.stats };
}

// The graph's one-value float constants, from Constant nodes and initializers: name -> value.
function scalars(graphFields) {
    const values = new Map();
    for (const f of graphFields.filter((f) => f.n === GRAPH.node)) {
        const node = new Node(decode(f.v)), t = constantTensor(node);
        if (t && t.values.length === 1) values.set(node.outputs[0], t.values[0]);
    }
    for (const f of graphFields.filter((f) => f.n === GRAPH.initializer)) {
        const fields = decode(f.v), t = floatTensor(fields), name = fields.find((x) => x.n === TENSOR.name);
        if (t && name && t.values.length === 1) values.set(text(name), t.values[0]);
    }
    return values;
}

function clipBoundsAsAttributes(modelBytes) {
    const model = decode(modelBytes);
    const graphField = model.find((f) => f.n === MODEL.graph);
    if (!graphField) throw new Error('no graph');
    const graph = decode(graphField.v);
    const values = scalars(graph);
    let clips = 0;
    for (const f of graph.filter((f) => f.n === GRAPH.node)) {
        const node = new Node(decode(f.v));
        if (node.op !== 'Clip' || node.inputs.length < 2) continue;
        const [x, low, high] = node.inputs;
        if (![low, high].every((b) => !b || values.has(b))) throw new Error('a Clip bound is not a constant');
        node.setInputs([x]);
        const bounds = [['min', low], ['max', high]].filter(([, b]) => b).map(([name, b]) => floatAttribute(name, values.get(b)));
        // After the node's own attributes, where a serialiser puts them; the constants stay.
        const at = node.fields.findIndex((g) => g.n > NODE.attribute);
        node.fields.splice(at < 0 ? node.fields.length : at, 0, ...bounds);
        f.v = encode(node.fields);
        ++clips;
    }
    graphField.v = encode(graph);
    return { bytes: encode(model), stats: { clips } };
}

// A model's prepared form as the manifest describes it (models.cjs): for the worker, simplified and
// taking bytes, giving levels or the k likeliest classes; for OpenCV, its Clip bounds as attributes.
function prepare(bytes, model, form) {
    if (form.for === 'opencv') return clipBoundsAsAttributes(bytes);
    if (form.for !== 'worker') throw new Error('no prepared form for ' + form.for);
    return simplify(bytes, { pixels: require('./models.cjs').pixels(model.normalisation), levels: form.levels, best: form.best });
}

// A model's nodes as plain values, for looking at: { op, inputs, outputs, attributes, value }, value
// a Constant's floats.
function graphNodes(modelBytes) {
    const graphField = decode(modelBytes).find((f) => f.n === MODEL.graph);
    if (!graphField) throw new Error('no graph');
    return decode(graphField.v).filter((f) => f.n === GRAPH.node).map((f) => {
        const node = new Node(decode(f.v)), t = constantTensor(node);
        return { op: node.op, inputs: node.inputs, outputs: node.outputs, attributes: node.attributes(), value: t ? Array.from(t.values) : null };
    });
}

module.exports = { simplify, clipBoundsAsAttributes, prepare, graphNodes };

// ---- at install: the prepared forms the manifest names, each checked against its checksum
if (require.main === module) {
    const fs = require('node:fs'), path = require('node:path');
    const models = require('./models.cjs');
    const args = process.argv.slice(2), check = args[0] === '--check', dataDir = args[check ? 1 : 0];
    const fail = (lines) => {
        for (const line of lines) process.stderr.write('model-graph: ' + line + '\n');
        process.exit(1);
    };
    if (!dataDir || args.length !== (check ? 2 : 1)) fail(['usage: model-graph.cjs [--check] DATA_DIR']);
    const manifest = models.readManifest(dataDir);
    const prepared = models.preparedFiles(manifest);
    const wrong = models.mismatches(dataDir, models.pinnedFiles(manifest));
    if (wrong.length) fail(wrong);
    if (!check) {
        for (const { model, form } of prepared) {
            const made = prepare(fs.readFileSync(path.join(dataDir, model.file)), model, form);
            fs.writeFileSync(path.join(dataDir, form.file), made.bytes);
            process.stdout.write(`model-graph: ${form.file} written (${JSON.stringify(made.stats)})\n`);
        }
    }
    const stale = models.mismatches(dataDir, prepared.map(({ form }) => form));
    if (stale.length)
        fail(stale.concat(check ? [] : ['a changed rewrite needs its new checksum in scripts/recognition-models/models.json']));
}

