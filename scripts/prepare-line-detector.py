#!/usr/bin/python3
"""Rewrites the text-line detector model into a form Debian's OpenCV DNN reads.

    prepare-line-detector.py IN.onnx OUT.onnx

OpenCV 4.6 reads Clip only with its bounds as attributes (the older form); the model gives them
as constant inputs. Each Clip's constant bounds become attributes; nothing else changes.
"""
import sys

import onnx
from onnx import numpy_helper


def constants(graph):
    out = {}
    for node in graph.node:
        if node.op_type == 'Constant':
            for a in node.attribute:
                if a.name == 'value':
                    arr = numpy_helper.to_array(a.t)
                    if arr.size == 1:
                        out[node.output[0]] = float(arr.reshape(-1)[0])
    for init in graph.initializer:
        arr = numpy_helper.to_array(init)
        if arr.size == 1:
            out[init.name] = float(arr.reshape(-1)[0])
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    model = onnx.load(sys.argv[1])
    values = constants(model.graph)
    rewritten = 0
    for node in model.graph.node:
        if node.op_type != 'Clip' or len(node.input) < 2:
            continue
        bounds = list(node.input[1:])
        if not all(b == '' or b in values for b in bounds):
            sys.exit('prepare-line-detector: a Clip bound is not a constant')
        low = values.get(bounds[0]) if bounds[0] else None
        high = values.get(bounds[1]) if len(bounds) > 1 and bounds[1] else None
        del node.input[1:]
        if low is not None:
            node.attribute.append(onnx.helper.make_attribute('min', low))
        if high is not None:
            node.attribute.append(onnx.helper.make_attribute('max', high))
        rewritten += 1
    onnx.save(model, sys.argv[2])
    print(f'prepare-line-detector: {rewritten} Clip nodes rewritten')


if __name__ == '__main__':
    main()
