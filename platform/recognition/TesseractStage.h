#pragma once

#include "LineJob.h"
#include "ScreenLanguageVote.h"
#include "TesseractLineReader.h"

#include <QImage>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace platform {

class TesseractEnginePool;

// The lines the neural reader left, read by Tesseract:
//   A. the screen's family, by a vote of its longest lines read by each family's first model, unless
//      the neural reader's words tell a Latin screen;
//   B. its language, by a vote of that family's models on the lines it won (on a Latin screen, of the
//      languages whose common words the screen holds);
//   C. every other line in that language, spread over the workers, and where the language has
//      letters the neural reader lacks, the lines it kept too;
//   D. lines read doubtfully in it, by the other families' first models too where their reading
//      may stand (LineJudge::mayReadOver);
//   then each line's reading judged (LineJudge), the kept lines' re-readings too, and last, words in
//   a script the screen's text does not hold dropped. Where the neural reading makes a language
//   likely, C's lines in it are read on a guess beside A or B (TesseractLineReader::read).
class TesseractStage {
public:
    // `models`: the list in priority order; `ink`: the screen, dark text on white; `ahead`: lines
    // read already, or null.
    TesseractStage(TesseractEnginePool& pool, QStringList models, const QImage& ink, TesseractReadAhead* ahead = nullptr);

    // Settles every job of `jobs` that the neural reader left unsettled.
    void run(std::vector<LineJob>& jobs);

    // The other families' first models (of `heads`) that read a line the screen's language read
    // doubtfully as `mine`; none when `mine` is no doubtful reading.
    static QStringList othersForDoubtfulLine(const LineJob& job, const RecognizedLine& mine, const QStringList& heads,
                                             bool ideographScreen);

private:
    using ScreenLanguage = ScreenLanguageVote::ScreenLanguage;
    using Task = TesseractLineReader::Task;
    // The readings the pending lines, and the kept lines to check again, need on a screen of `language`.
    std::vector<Task> linesOfLanguage(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending,
                                      const QString& language) const;
    ScreenLanguage tellLanguage(std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending);
    QString tellLanguageOfFamily(std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending,
                                 const std::vector<std::size_t>& sample, ModelFamily family, bool latinScreen);
    void readPending(std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending,
                     const std::vector<std::size_t>& recheck, const ScreenLanguage& screen);
    static std::vector<std::size_t> linesToRecheck(const std::vector<LineJob>& jobs,
                                                   const std::vector<std::size_t>& pending, const ScreenLanguage& screen);

    TesseractLineReader reader_;
    QStringList models_, heads_;
    const QImage& ink_;
    bool ideographScreen_ = false;
};

}  // namespace platform
