/*
 * Tests the document picker and the blur view. DocumentPicker turns content type identifiers into
 * one file dialog name filter, opens a single non-modal open dialog, and writes the chosen URL
 * into a bound State. VisualEffectView is checked by grabbing its backdrop and comparing the
 * tint's lightness across styles and colour schemes.
 */
#include "GuiFixture.h"

#include "components/DocumentPicker.h"
#include "components/VisualEffectView.h"

#include <QFileDialog>
#include <QTemporaryDir>

namespace {

using namespace quaystone;

using DocumentPickerTest = GuiFixture;

// Known types merge into one "Documents" filter in the order given, and one type may add several
// globs (jpeg gives *.jpg and *.jpeg). Unknown types are dropped. A type meaning any data leaves
// no filter at all, so every file is offered.
TEST(DocumentPickerFilters, ComeFromTheContentTypeTable) {
    struct Case {
        QStringList types;
        QStringList filters;
    };
    const Case cases[] = {
        {{}, {}},
        {{"public.png"}, {"Documents (*.png)"}},
        {{"public.png", "public.jpeg", "com.adobe.pdf"}, {"Documents (*.png *.jpg *.jpeg *.pdf)"}},
        {{"public.png", "public.data"}, {}},  // any file
        {{"no.such.type"}, {}},
        {{"no.such.type", "public.png"}, {"Documents (*.png)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentPicker::nameFilters(c.types), c.filters) << c.types.join(',').toStdString();
}

TEST_F(DocumentPickerTest, WritesThePickedFileReplacesItAndIgnoresEmptyPicksAndCancels) {
    QTemporaryDir dir;
    const QUrl first = QUrl::fromLocalFile(dir.filePath("a.png"));
    const QUrl second = QUrl::fromLocalFile(dir.filePath("b.png"));
    State<std::optional<QUrl>> file;
    DocumentPicker picker({"public.png"}, file.binding());
    QFileDialog* dialog = picker.present();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Documents (*.png)"});

    // The dialog's selection signal and a direct didPick both write the first URL of the pick. An
    // empty pick and a rejected dialog keep the last value.
    emit dialog->urlsSelected({first});
    EXPECT_EQ(file.value(), std::optional<QUrl>(first));
    picker.didPick({second, first});
    EXPECT_EQ(file.value(), std::optional<QUrl>(second));
    picker.didPick({});
    EXPECT_EQ(file.value(), std::optional<QUrl>(second));
    dialog->reject();
    EXPECT_EQ(file.value(), std::optional<QUrl>(second));
    EXPECT_EQ(picker.present(), dialog);  // one dialog per picker
    dialog->close();
}

using VisualEffectViewTest = GuiFixture;

TEST_F(VisualEffectViewTest, AChangedEffectRepaintsADifferentTint) {
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    QPalette p = backdrop.palette();
    p.setColor(QPalette::Window, Qt::red);
    backdrop.setPalette(p);
    backdrop.resize(60, 60);
    // The view covers the whole red backdrop, so the sampled centre pixel shows only the tint.
    auto* view = new VisualEffectView(VisualEffect::blur(VisualEffect::BlurStyle::light), &backdrop);
    view->setGeometry(backdrop.rect());
    const QColor light = shot(backdrop).pixelColor(30, 30);
    view->setEffect(VisualEffect::blur(VisualEffect::BlurStyle::dark));
    EXPECT_EQ(view->effect(), VisualEffect::blur(VisualEffect::BlurStyle::dark));
    const QColor dark = shot(backdrop).pixelColor(30, 30);
    EXPECT_GT(light.lightness(), dark.lightness() + 60);
    EXPECT_FALSE(near(light, Qt::red, 20));  // the tint covers what is behind

    view->setEffect(VisualEffect::blur(VisualEffect::BlurStyle::systemMaterial));
    const QColor inLight = shot(backdrop).pixelColor(30, 30);
    // systemMaterial follows the appearance, so switching the override to dark must darken the
    // same view. GuiFixture resets the override afterwards.
    Appearance::setOverride(ColorScheme::dark);
    const QColor inDark = shot(backdrop).pixelColor(30, 30);
    EXPECT_GT(inLight.lightness(), inDark.lightness() + 60);
}

}  // namespace
