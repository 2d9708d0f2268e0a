#include "TesseractStage.h"

#include "LineJudge.h"
#include "recognition/RecognitionModels.h"
#include "ScreenForms.h"

#include <algorithm>

namespace platform {
namespace {
// A reading of the screen's language below this is tried by the other families too.
constexpr double kDoubtfulLine = 60;
// ... when it holds this many letters and digits.
constexpr int kDoubtfulLetters = 3;

// Whether the line's neural reading rules out `model`'s script, so that asking it would only start
// an engine or take a worker: Latin words are no Hangul, a line read as no letters is neither Latin
// nor Cyrillic, and one read with Cyrillic letters is no Thai.
bool rulesOut(const LineJob& job, const QString& model) {
    const RecognitionModel row = RecognitionModels::of(model);
    return (row.script == Script::Hangul && ScreenLanguageVote::latinWordsRuleOutHangul(job)) ||
           (RecognitionModels::isAlphabet(row.family) && ScreenLanguageVote::noLettersRuleOutAlphabets(job)) ||
           (row.script == Script::Thai && ScreenLanguageVote::cyrillicLettersRuleOutThai(job));
}
}  // namespace

TesseractStage::TesseractStage(TesseractEnginePool& pool, QStringList models, const QImage& ink, TesseractReadAhead* ahead)
    : reader_(pool, models, ink, ahead), models_(std::move(models)), heads_(RecognitionModels::familyHeads(models_)), ink_(ink) {}

void TesseractStage::run(std::vector<LineJob>& jobs) {
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (!jobs[i].settled) pending.push_back(i);
    if (pending.empty() && models_.size() < 2) return;
    ideographScreen_ = ScreenLanguageVote::isIdeographScreen(jobs);
    const ScreenLanguage screen = tellLanguage(jobs, pending);
    const std::vector<std::size_t> recheck = linesToRecheck(jobs, pending, screen);
    readPending(jobs, pending, recheck, screen);
    for (std::size_t i : pending) {
        jobs[i].line = LineJudge::judge(jobs[i], screen, ink_);
        jobs[i].settled = true;
    }
    for (std::size_t i : recheck)
        if (!ScreenForms::appliesTo(screen.family) || !ScreenForms::takeForms(jobs[i], screen.language, screen.family, ink_, screen.alphabet.get()))
            LineJudge::recheck(jobs[i], screen);
    LineJudge::keepHeldScripts(jobs, screen);
    LineJudge::lendAccents(jobs, screen);
}

TesseractStage::ScreenLanguage TesseractStage::tellLanguage(std::vector<LineJob>& jobs,
                                                            const std::vector<std::size_t>& pending) {
    const std::vector<std::size_t> sample = ScreenLanguageVote::sampleLines(jobs, pending);
    // Where the neural reader kept most of the screen in plain Latin letters, or its words are common
    // words of a Latin language, the screen is Latin and the family vote is skipped.
    const QStringList latinModels = RecognitionModels::plainLetterModels(models_);
    const bool latinScreen =
        ScreenLanguageVote::isLatinScreen(jobs, models_) ||
        ScreenLanguageVote::wordsTellLatin(ScreenLanguageVote::latinWords(jobs), latinModels);
    ModelFamily family = RecognitionModels::of(heads_.front()).family;
    // Lines read ahead by the list's first model are wanted only on a screen of its language; those of
    // the model the neural reading makes likely, on a screen of that model's.
    const QString likely = ScreenLanguageVote::likelyLanguage(jobs, pending, heads_, models_);
    if (!latinScreen && RecognitionModels::profile(family).plainLetters) reader_.stopReadingAhead(likely);
    if (latinScreen) {
        family = RecognitionModels::of(latinModels.front()).family;
    } else if (heads_.size() > 1) {
        std::vector<Task> tasks;
        for (std::size_t i : sample)
            for (const QString& m : ScreenLanguageVote::voteHeads(heads_, likely))
                if (ScreenLanguageVote::mayHold(jobs[i], m, ideographScreen_) && !rulesOut(jobs[i], m))
                    tasks.emplace_back(i, m);
        // Where the neural reading tells the likely family, and it has one language, its lines are
        // read beside the vote.
        std::vector<Task> guesses;
        if (!likely.isEmpty() && RecognitionModels::familyMembers(RecognitionModels::of(likely).family, models_).size() == 1)
            guesses = linesOfLanguage(jobs, pending, likely);
        reader_.read(jobs, tasks, guesses);
        family = ScreenLanguageVote::familyVote(jobs, sample, heads_);
    }
    ScreenLanguage screen{family, tellLanguageOfFamily(jobs, pending, sample, family, latinScreen)};
    if (ScreenForms::appliesTo(family)) screen.alphabet = ModelAlphabet::of(screen.language);
    if (screen.language != models_.front()) reader_.stopReadingAhead(screen.language);
    return screen;
}

QString TesseractStage::tellLanguageOfFamily(std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending,
                                             const std::vector<std::size_t>& sample, ModelFamily family,
                                             bool latinScreen) {
    QStringList members = RecognitionModels::familyMembers(family, models_);
    if (members.size() < 2) return members.front();
    QString likely;
    // The list's first language is the screen's when its dictionary spells most of the words the
    // neural reader read in Latin letters: English UI text is mostly dictionary words, a plain reading
    // of French or German is not. No other model reads the sample then.
    if (RecognitionModels::profile(family).toldByCommonWords) {
        const QStringList words = ScreenLanguageVote::latinWords(jobs);
        if (ScreenLanguageVote::firstSpellsScreen(reader_.spell(members.front(), words), words, members.front()))
            return members.front();
        reader_.stopReadingAhead();
        // A language the screen's common words leave no doubt of needs no vote; else only the
        // languages whose common words the screen holds read the sample: each other one would start
        // an engine.
        if (const QString sure = ScreenLanguageVote::unmistakableLatin(words, members); !sure.isEmpty()) return sure;
        members = ScreenLanguageVote::latinCandidates(words, members);
        if (members.size() < 2) return members.front();
        // The likeliest language starts on the workers its lines will be spread over while the
        // candidates read the sample; with workers to spare, its lines are read there on a guess.
        likely = ScreenLanguageVote::likeliestLatin(words, members);
        if (!likely.isEmpty() && likely != members.front() && !reader_.guessesPay())
            reader_.prestart(likely, pending.size() + linesToRecheck(jobs, pending, {family, likely}).size());
    } else {
        likely = ScreenLanguageVote::likelyMember(jobs, pending, members);
    }
    const auto lines = ScreenLanguageVote::languageLines(jobs, sample, family, heads_, latinScreen);
    std::vector<Task> tasks;
    for (std::size_t i : lines)
        for (const QString& m : members)
            if (!jobs[i].hasReading(m) && ScreenLanguageVote::scriptAllows(jobs[i], m)) tasks.emplace_back(i, m);
    // The likeliest language reads the screen's other lines beside the vote.
    reader_.read(jobs, tasks, likely.isEmpty() ? std::vector<Task>{} : linesOfLanguage(jobs, pending, likely));
    return ScreenLanguageVote::languageVote(jobs, lines, members);
}

std::vector<TesseractStage::Task> TesseractStage::linesOfLanguage(const std::vector<LineJob>& jobs,
                                                                  const std::vector<std::size_t>& pending,
                                                                  const QString& language) const {
    // As readPending asks for them on a screen of `language`.
    std::vector<Task> tasks;
    for (std::size_t i : pending)
        if (ScreenLanguageVote::scriptAllows(jobs[i], language)) tasks.emplace_back(i, language);
    for (std::size_t i : linesToRecheck(jobs, pending, {RecognitionModels::of(language).family, language}))
        tasks.emplace_back(i, language);
    return tasks;
}

void TesseractStage::readPending(std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending,
                                 const std::vector<std::size_t>& recheck, const ScreenLanguage& screen) {
    // The pending lines and the neural lines to check again are read in the screen's language in one
    // batch, so its engine starts once on each worker the lines are spread over.
    std::vector<Task> tasks, otherScript;
    for (std::size_t i : pending) {
        if (ScreenLanguageVote::scriptAllows(jobs[i], screen.language)) {
            if (!jobs[i].hasReading(screen.language)) tasks.emplace_back(i, screen.language);
            continue;
        }
        // A Chinese, Japanese or Korean line on a screen of an alphabet: by those families' models.
        for (const QString& m : heads_)
            if (!jobs[i].hasReading(m) && ScreenLanguageVote::mayHold(jobs[i], m, ideographScreen_)) otherScript.emplace_back(i, m);
    }
    // A line the vote read in the screen's language keeps that reading: read again, it reads the same.
    for (std::size_t i : recheck)
        if (!jobs[i].hasReading(screen.language)) tasks.emplace_back(i, screen.language);
    reader_.read(jobs, tasks);
    reader_.read(jobs, otherScript);
    tasks.clear();
    for (std::size_t i : pending)
        for (const QString& m : othersForDoubtfulLine(jobs[i], jobs[i].reading(screen.language), heads_, ideographScreen_))
            if (!jobs[i].hasReading(m)) tasks.emplace_back(i, m);
    reader_.read(jobs, tasks);
}

QStringList TesseractStage::othersForDoubtfulLine(const LineJob& job, const RecognizedLine& mine,
                                                  const QStringList& heads, bool ideographScreen) {
    QStringList others;
    if (mine.weightedConfidence() >= kDoubtfulLine || mine.alphanumerics() < kDoubtfulLetters) return others;
    for (const QString& m : heads)
        if (ScreenLanguageVote::mayHold(job, m, ideographScreen) && LineJudge::mayReadOver(job, m) && !rulesOut(job, m))
            others.append(m);
    return others;
}

std::vector<std::size_t> TesseractStage::linesToRecheck(const std::vector<LineJob>& jobs,
                                                        const std::vector<std::size_t>& pending,
                                                        const ScreenLanguage& screen) {
    std::vector<std::size_t> recheck;
    // On a Japanese or Traditional Chinese screen lines the neural reader kept may hold another
    // writing's forms; the screen's model reads them too.
    const bool forms = ScreenForms::appliesTo(screen.family);
    if (!LineJudge::rechecksNeuralLines(screen) && !forms) return recheck;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (std::find(pending.begin(), pending.end(), i) == pending.end() &&
            (LineJudge::needsRecheck(jobs[i], screen) || (forms && ScreenForms::worthReading(jobs[i], screen.family))))
            recheck.push_back(i);
    return recheck;
}

}  // namespace platform
