// The line worker's simplified model graphs, checked in Node.js against the original models.
#include "platform/RecognitionLanguages.h"
#include "support/LineFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The worker runs the models with their graphs simplified (scale and shift folded into the
// convolutions, hard swish in two passes with its gate a fused depthwise convolution and the learned
// scale after it folded in, bytes in, levels or the likeliest classes out): the same arithmetic, so a
// line reads and a picture's map comes out as the original models give them, within float rounding.
TEST(LineWorker, SimplifiedGraphsComputeWhatTheModelsDo) {
    // The script loads both the detector and the reader model files from the models folder's
    // assets, so both must be present.
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    // The script takes the simplifying module and the node_modules folder as its two arguments.
    // For each model it runs the original graph on floats normalised with that model's scale and
    // shift, and the simplified graph on the raw bytes, and records the largest difference along
    // with the simplifier's own counts. For the reader it also checks a simplified graph that
    // returns only its three likeliest classes per step, and it confirms that the simplifier
    // throws on bytes that are no model. The results go to stdout as one JSON object.
    constexpr char check[] = R"JS(
const [graphModule, modules] = process.argv.slice(2);
const fs = require('fs'), path = require('path');
const ort = require(path.join(modules, 'onnxruntime-node'));
const { simplify } = require(graphModule);
const assets = path.join(modules, '@gutenye', 'ocr-models', 'assets');
const mean = [0.485, 0.456, 0.406], deviation = [0.229, 0.224, 0.225];
const models = {
  reader: { file: 'ch_PP-OCRv4_rec_infer.onnx', size: [48, 320], levels: false,
            pixels: { scale: [1 / 127.5, 1 / 127.5, 1 / 127.5], shift: [-1, -1, -1] } },
  detector: { file: 'ch_PP-OCRv4_det_infer.onnx', size: [256, 160], levels: true,
              pixels: { scale: deviation.map((d) => 1 / (255 * d)), shift: mean.map((m, c) => -m / deviation[c]) } },
};
(async () => {
  const out = {};
  for (const [name, m] of Object.entries(models)) {
    const original = fs.readFileSync(path.join(assets, m.file));
    const simplified = simplify(original, { pixels: m.pixels, levels: m.levels });
    const options = { intraOpNumThreads: 1, graphOptimizationLevel: 'all' };
    const a = await ort.InferenceSession.create(original, options), b = await ort.InferenceSession.create(simplified.bytes, options);
    const [h, w] = m.size, plane = h * w;
    // Dark strokes on light paper, with some colour.
    const bytes = new Uint8Array(3 * plane);
    for (let c = 0; c < 3; ++c)
      for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) bytes[c * plane + y * w + x] = ((x >> 3) % 3 === 0 && (y >> 2) % 4 !== 0) ? 30 + 40 * c : 235 - 20 * c;
    const input = new Float32Array(3 * plane);
    for (let c = 0; c < 3; ++c) for (let i = 0; i < plane; ++i) input[c * plane + i] = bytes[c * plane + i] * m.pixels.scale[c] + m.pixels.shift[c];
    const want = (await a.run({ [a.inputNames[0]]: new ort.Tensor('float32', input, [1, 3, h, w]) }))[a.outputNames[0]].data;
    const got = (await b.run({ [b.inputNames[0]]: new ort.Tensor('uint8', bytes, [1, 3, h, w]) }))[b.outputNames[0]].data;
    let worst = 0;
    for (let i = 0; i < want.length; ++i) {
      const expected = m.levels ? Math.min(255, Math.max(0, Math.round(want[i] * 255))) : want[i];
      worst = Math.max(worst, Math.abs(expected - got[i]));
    }
    out[name] = Object.assign({ worst, sameSize: want.length === got.length }, simplified.stats);
    if (name !== 'reader') continue;
    // The reader's three likeliest classes a step: the best, and the runner-up among the characters.
    const best = await ort.InferenceSession.create(simplify(original, { pixels: m.pixels, best: 3 }).bytes, options);
    const top = await best.run({ [best.inputNames[0]]: new ort.Tensor('uint8', bytes, [1, 3, h, w]) });
    const values = top[best.outputNames[0]].data, classes = top[best.outputNames[1]].data;
    const steps = want.length / 6625;
    let mismatched = 0;
    for (let t = 0; t < steps; ++t) {
      const row = want.subarray(t * 6625, (t + 1) * 6625);
      let first = 0, second = 1;
      for (let c = 1; c < row.length; ++c) if (row[c] > row[first]) first = c;
      for (let c = 1; c < row.length; ++c) if (c !== first && (second === first || row[c] > row[second])) second = c;
      const got = [0, 1, 2].map((n) => Number(classes[3 * t + n]));
      const runnerUp = got.slice(1).find((c) => c !== 0);
      if (got[0] !== first || runnerUp !== second || Math.abs(values[3 * t] - row[first]) > 1e-3) ++mismatched;
    }
    out.best = { steps, mismatched };
  }
  let refused = false;
  try { simplify(Buffer.from('not a model at all')); } catch (e) { refused = true; }
  out.refusesGarbage = refused;
  process.stdout.write(JSON.stringify(out));
})().catch((e) => { process.stderr.write(String(e)); process.exit(1); });
)JS";
    // The script is written into a temporary folder that Qt deletes when the test ends, so nothing
    // is left behind between runs.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("check.cjs")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(check);
    script.close();
    QProcess node;
    // The two paths after the script fill process.argv.slice(2) in the script: the graph module
    // next to the line reader's script, then the node_modules folder that holds onnxruntime-node
    // and the model assets.
    node.start(platform::nodeProgram(),
               {script.fileName(), QFileInfo(platform::lineReaderScript()).dir().filePath(QStringLiteral("model-graph.cjs")),
                QDir(platform::recognitionModelsFolder()).filePath(QStringLiteral("node_modules"))});
    // Two minutes for four model sessions plus the reader's top-three session, each run on one
    // thread.
    ASSERT_TRUE(node.waitForFinished(120000));
    // On any failure the script writes the error to stderr and exits with code 1, so this
    // assertion shows the reason.
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    // Output that is not valid JSON parses to an empty object, and the sameSize assertion below
    // then fails for the reader.
    const QJsonObject out = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    for (const char* name : {"reader", "detector"}) {
        const QJsonObject model = out.value(QLatin1String(name)).toObject();
        // An assertion rather than an expectation, since the worst differences below compare
        // element by element and mean nothing if the outputs differ in length.
        ASSERT_TRUE(model.value(QLatin1String("sameSize")).toBool()) << name;
        // These counts come from simplified.stats; each kind of rewrite must have happened at
        // least once in each model, otherwise a matching output could just mean the graph was left
        // unchanged.
        EXPECT_GT(model.value(QLatin1String("affine")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("inputAffine")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("hardSwish")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("gates")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("scaledSwish")).toInt(), 0) << name;
    }
    // The reader's output stays in floats, so it must match within float rounding.
    EXPECT_LT(out.value(QLatin1String("reader")).toObject().value(QLatin1String("worst")).toDouble(), 1e-3);
    // The detector returns bytes: the original's output is scaled by 255, rounded and clamped to
    // 0–255 before comparing, so at most one level of difference is allowed.
    EXPECT_LE(out.value(QLatin1String("detector")).toObject().value(QLatin1String("worst")).toDouble(), 1)
        << "a level off by more than its rounding";
    EXPECT_TRUE(out.value(QLatin1String("refusesGarbage")).toBool());
    const QJsonObject best = out.value(QLatin1String("best")).toObject();
    // steps is the reader's output length divided by 6625; requiring more than ten makes the
    // per-step check cover a real line.
    EXPECT_GT(best.value(QLatin1String("steps")).toInt(), 10);
    // For each step, the top class and its value (within 1e-3) must match a full scan of the
    // original output, and so must the first of the other two classes that is not class 0.
    EXPECT_EQ(best.value(QLatin1String("mismatched")).toInt(), 0) << "the three likeliest classes a step, against every class";
}

}  // namespace
