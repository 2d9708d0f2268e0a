#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folder the recognition models are installed into: $TESSDATA_PREFIX (or its "tessdata"
// subfolder) when set, else the first of the distribution's usual folders that exists; empty when none.
QString recognitionDataFolder();

// Every model file installed in that folder, as Tesseract finds them (the recognition wing's model
// table tells which read text); empty when none.
QStringList installedRecognitionModels();

}  // namespace platform

namespace platform {

// The folder of the line models, their manifest (models.json) and the line reader's runtime:
// $LUMAVEIL_RECOGNITION_DATA when set, else the folder the build was configured with; empty when it
// doesn't exist.
QString recognitionModelsFolder();

// The line detector in the form OpenCV's DNN module reads, as the manifest in `folder` names it;
// empty when the manifest or the file is missing.
QString lineDetectorModel(const QString& folder = recognitionModelsFolder());

// The line reader worker's script, and the Node program that runs it ($LUMAVEIL_NODE or "node").
QString lineReaderScript();
QString nodeProgram();

}  // namespace platform
