/*
 * Lets the user turn a font into a glyph table, with a live preview, and then export it as a C
 * header or put its glyph sheet in the picture. Edits of the controls end in changed(), which
 * starts a timer; refreshPreview then reads the widgets through setup(), opens the font, and
 * leaves the result in made_ and sheet_. Both export and put refresh once more before using these,
 * so they act on what the controls show at that moment. Errors in making the table appear under
 * the preview and disable the two buttons as long as there is no table.
 */
#include "ui/font/FontTableDialog.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "convert/CSource.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/FileToWrite.h"
#include "ui/common/NamedComboBox.h"
#include "ui/common/QtImage.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ErrorGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr const char* kFontFilter =
    "Fonts (*.ttf *.otf *.ttc *.otc *.bdf *.pcf *.pcf.gz *.otb);;All files (*)";
// cbZoom lists these in the same order, and setup() uses its index to read them. showSetup maps
// the values back by hand, so a new zoom has to be added there and in the clamp of setup() too.
constexpr int kZooms[] = {1, 2, 4};

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The fast transformation repeats pixels without blending them, so single font pixels stay sharp
// when enlarged: at zoom 4 one pixel becomes a 4 x 4 block.
QImage zoomed(const dm::Image& picture, int zoom) {
    const QImage image = qtimage::toQImage(picture);
    return zoom == 1
               ? image
               : image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QScrollArea* previewArea(QLabel* view, const QString& name, QSize size, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setAccessibleName(name);
    view->setAccessibleName(name);
    area->setWidget(view);
    // The label keeps its own size, and the area scrolls when the picture is larger. That is why
    // refreshPreview has to call adjustSize after changing a pixmap.
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignCenter);
    area->setBackgroundRole(QPalette::Dark);
    area->setMinimumSize(size);
    return area;
}

} // namespace

FontTableDialog::FontTableDialog(const dm::FontSetup& setup, Dialogs& dialogs, std::string folder,
                                 QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), folder_(std::move(folder)) {
    setObjectName(QStringLiteral("FontTableDialog"));
    setWindowTitle(QStringLiteral("Font to Table"));
    // With an interval of 0 the timer fires once when control is back in the event loop. A handler
    // that changes several controls therefore causes one refresh, not one for each signal.
    refresh_.setSingleShot(true);
    refresh_.setInterval(0);
    connect(&refresh_, &QTimer::timeout, this, [this] { refreshPreview(); });
    // The order matters: showSetup needs the controls, and the preview reads its settings back
    // from them. The direct refresh also stops the timer that showSetup's changes have started.
    createControls();
    showSetup(setup);
    refreshPreview();
}

FontTableDialog::~FontTableDialog() = default;

void FontTableDialog::createControls() {
    const auto named = [](QWidget* widget, const char* name, const QString& accessible) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setAccessibleName(accessible);
    };
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        // The accessible name is the caption without its shortcut mark and dots: "From &text
        // file..." becomes "From text file".
        named(b, name, QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in one of the
        // text fields would then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    const auto spin = [&](const char* name, const QString& accessible, int low, int high) {
        auto* box = new QSpinBox(this);
        named(box, name, accessible);
        box->setRange(low, high);
        return box;
    };
    const auto combo = [&](const char* name, const QString& accessible) {
        auto* box = new NamedComboBox(this);
        named(box, name, accessible);
        return box;
    };
    auto* form = new QFormLayout;

    rbFile = new QRadioButton(QStringLiteral("Font &file:"), this);
    named(rbFile, "rbFile", QStringLiteral("Font file"));
    edFontFile = new QLineEdit(this);
    named(edFontFile, "edFontFile", QStringLiteral("Font file"));
    btnBrowse = button("btnBrowse", QStringLiteral("&Browse..."));
    auto* file = new QHBoxLayout;
    file->addWidget(edFontFile, 1);
    file->addWidget(btnBrowse);
    form->addRow(rbFile, file);

    rbFamily = new QRadioButton(QStringLiteral("&Installed:"), this);
    named(rbFamily, "rbFamily", QStringLiteral("Installed font"));
    cbFamily = combo("cbFamily", QStringLiteral("Family"));
    cbStyle = combo("cbStyle", QStringLiteral("Style"));
    auto* family = new QHBoxLayout;
    family->addWidget(cbFamily, 1);
    family->addWidget(cbStyle);
    form->addRow(rbFamily, family);
    // The group makes the two buttons exclude each other. setup() relies on this, as it looks at
    // rbFamily alone to tell which source is in use.
    auto* source = new QButtonGroup(this);
    source->addButton(rbFile);
    source->addButton(rbFamily);

    edFace = spin("edFace", QStringLiteral("Face"), 0, 65535);
    cbUnit = combo("cbUnit", QStringLiteral("Size unit"));
    cbUnit->addItems({QStringLiteral("pixels"), QStringLiteral("points")});
    // This is the range for pixels; showSetup and unitChanged replace it when the unit is points.
    edSize = spin("edSize", QStringLiteral("Size"), dm::font::kMinPixels, dm::font::kMaxPixels);
    edDpi = spin("edDpi", QStringLiteral("DPI"), 1, 2400);
    auto* size = new QHBoxLayout;
    size->addWidget(edSize);
    size->addWidget(cbUnit);
    size->addWidget(new QLabel(QStringLiteral("at"), this));
    size->addWidget(edDpi);
    size->addWidget(new QLabel(QStringLiteral("DPI, face"), this));
    size->addWidget(edFace);
    size->addStretch(1);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    sizeLabel->setBuddy(edSize);
    form->addRow(sizeLabel, size);

    edChars = new QLineEdit(this);
    named(edChars, "edChars", QStringLiteral("Characters"));
    btnAscii = button("btnAscii", QStringLiteral("ASCII"));
    btnLatin1 = button("btnLatin1", QStringLiteral("Latin-1"));
    btnFromText = button("btnFromText", QStringLiteral("From &text file..."));
    auto* chars = new QHBoxLayout;
    chars->addWidget(edChars, 1);
    chars->addWidget(btnAscii);
    chars->addWidget(btnLatin1);
    chars->addWidget(btnFromText);
    auto* charsLabel = new QLabel(QStringLiteral("&Characters:"), this);
    charsLabel->setBuddy(edChars);
    form->addRow(charsLabel, chars);

    cbMissing = combo("cbMissing", QStringLiteral("Missing characters"));
    choicebox::fill(cbMissing, dm::font::kMissingChoices);
    form->addRow(QStringLiteral("&Missing:"), cbMissing);

    cbRendering = combo("cbRendering", QStringLiteral("Rendering"));
    // The order carries meaning: setup() reads index 1 as smoothed, and the coverage field is
    // enabled for that entry alone.
    cbRendering->addItems({QStringLiteral("1-bit, hinted"), QStringLiteral("Smoothed, coverage")});
    edCoverage = spin("edCoverage", QStringLiteral("Coverage"), 0, 255);
    auto* rendering = new QHBoxLayout;
    rendering->addWidget(cbRendering);
    rendering->addWidget(edCoverage);
    rendering->addStretch(1);
    auto* renderingLabel = new QLabel(QStringLiteral("&Rendering:"), this);
    renderingLabel->setBuddy(cbRendering);
    form->addRow(renderingLabel, rendering);

    cbTable = combo("cbTable", QStringLiteral("Layout"));
    choicebox::fill(cbTable, dm::font::kTableKinds);
    cbFormat = combo("cbFormat", QStringLiteral("Byte format"));
    choicebox::fill(cbFormat, dm::kByteFormats);
    cbOwnCell = new QCheckBox(QStringLiteral("C&ells"), this);
    named(cbOwnCell, "cbOwnCell", QStringLiteral("Cells of their own size"));
    edCellWidth = spin("edCellWidth", QStringLiteral("Cell width"), 1, 255);
    edCellHeight = spin("edCellHeight", QStringLiteral("Cell height"), 1, 255);
    auto* layout = new QHBoxLayout;
    layout->addWidget(cbTable);
    layout->addWidget(cbFormat);
    layout->addWidget(cbOwnCell);
    layout->addWidget(edCellWidth);
    layout->addWidget(new QLabel(QStringLiteral("x"), this));
    layout->addWidget(edCellHeight);
    layout->addStretch(1);
    auto* layoutLabel = new QLabel(QStringLiteral("&Layout:"), this);
    layoutLabel->setBuddy(cbTable);
    form->addRow(layoutLabel, layout);

    edArrayName = new QLineEdit(this);
    named(edArrayName, "edArrayName", QStringLiteral("Array name"));
    form->addRow(QStringLiteral("&Array name:"), edArrayName);

    cbZoom = combo("cbZoom", QStringLiteral("Zoom"));
    for (int zoom : kZooms)
        cbZoom->addItem(QStringLiteral("%1x").arg(zoom));
    pvSheet = new QLabel(this);
    pvSheet->setObjectName(QStringLiteral("pvSheet"));
    edSample = new QLineEdit(this);
    named(edSample, "edSample", QStringLiteral("Sample text"));
    pvSample = new QLabel(this);
    pvSample->setObjectName(QStringLiteral("pvSample"));
    auto* zoomRow = new QHBoxLayout;
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomLabel->setBuddy(cbZoom);
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(cbZoom);
    auto* sampleLabel = new QLabel(QStringLiteral("Sam&ple:"), this);
    sampleLabel->setBuddy(edSample);
    zoomRow->addWidget(sampleLabel);
    zoomRow->addWidget(edSample, 1);

    lblWarnings = new QLabel(this);
    lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
    lblWarnings->setWordWrap(true);
    lblWarnings->setTextFormat(Qt::PlainText);
    lblWarnings->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnExport = button("btnExport", QStringLiteral("&Export C Source..."));
    btnPut = button("btnPut", QStringLiteral("&Put in Picture"));
    auto* btnClose = button("btnClose", QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnPut);
    buttons->addWidget(btnClose);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(zoomRow);
    column->addWidget(previewArea(pvSheet, QStringLiteral("Glyph sheet"), {420, 220}, this), 3);
    column->addWidget(previewArea(pvSample, QStringLiteral("Sample"), {420, 60}, this), 1);
    column->addWidget(lblWarnings);
    column->addLayout(buttons);

    // Handlers that open files or look up fonts are connected through the guard, because they can
    // throw; fromTextClick, for one, throws dm::Error on purpose. The plain connections below set
    // widgets or start the timer.
    const ErrorGuard guard(dialogs_, this);
    guard.connect(btnBrowse, &QPushButton::clicked, [this] { browseClick(); });
    guard.connect(btnFromText, &QPushButton::clicked, [this] { fromTextClick(); });
    guard.connect(btnExport, &QPushButton::clicked, [this] { exportClick(); });
    guard.connect(btnPut, &QPushButton::clicked, [this] { putClick(); });
    // Close rejects the dialog, so putClick is the one handler here that accepts it. The caller
    // can thus tell a wish to put the sheet from a mere close, and asks exported() for the rest.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAscii, &QPushButton::clicked, this,
            [this] { edChars->setText(QStringLiteral("32-126")); });
    connect(btnLatin1, &QPushButton::clicked, this,
            [this] { edChars->setText(QStringLiteral("32-126,0xA0-0xFF")); });
    guard.connect(cbFamily, &QComboBox::currentIndexChanged, [this] { familyChanged(); });
    connect(cbUnit, &QComboBox::currentIndexChanged, this, [this] { unitChanged(); });
    for (QLineEdit* edit : {edFontFile, edChars, edSample, edArrayName})
        connect(edit, &QLineEdit::textChanged, this, [this] { changed(); });
    connect(cbOwnCell, &QCheckBox::toggled, this, [this] { changed(); });
    for (QSpinBox* box : {edFace, edSize, edDpi, edCoverage, edCellWidth, edCellHeight})
        connect(box, &QSpinBox::valueChanged, this, [this] { changed(); });
    for (QComboBox* box : {cbStyle, cbMissing, cbRendering, cbTable, cbFormat, cbZoom})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    for (QRadioButton* radio : {rbFile, rbFamily})
        connect(radio, &QRadioButton::toggled, this, [this] { changed(); });
}

void FontTableDialog::showSetup(const dm::FontSetup& s) {
    // Adding the first family to the empty list would select it and run familyChanged too early.
    // The blocker lasts to the end of the function, so familyChanged is called by hand once the
    // right family is selected.
    const QSignalBlocker blockFamily(cbFamily);
    families_ = std::make_unique<dm::font::Families>();
    for (const std::string& family : families_->list())
        cbFamily->addItem(utf8(family));
    // A family that is no longer installed falls back to DejaVu Sans Mono. If that is missing too,
    // the index is -1 and no family is selected.
    const int family = cbFamily->findText(utf8(s.family));
    cbFamily->setCurrentIndex(family >= 0 ? family
                                          : cbFamily->findText(QStringLiteral("DejaVu Sans Mono")));
    // Fills the style list, which the search below needs, and reads families_, which therefore has
    // to exist. It also checks rbFamily, so the choice between file and family must be restored
    // after this call.
    familyChanged();
    int style = cbStyle->findText(utf8(s.style));
    // Tries the usual names of an upright face in turn until one is found. If the family has none
    // of them, the style that familyChanged selected stays.
    for (const char* regular : {"Regular", "Book", "Normal", "Medium"})
        if (style < 0)
            style = cbStyle->findText(QString::fromLatin1(regular));
    if (style >= 0)
        cbStyle->setCurrentIndex(style);
    (s.useFamily ? rbFamily : rbFile)->setChecked(true);
    edFontFile->setText(utf8(s.file));
    edFace->setValue(s.face);
    // The size field shows one unit at a time; these two members keep the size for both, so that
    // the one not shown is not lost.
    pixels_ = s.pixels;
    points_ = s.pointSize;
    {
        // Without the blocker, unitChanged would run here and store the old content of the size
        // field over the sizes just restored.
        const QSignalBlocker blockUnit(cbUnit);
        cbUnit->setCurrentIndex(s.points ? 1 : 0);
    }
    // The range has to be set before the value, since a spin box clamps a value to the range it
    // has at that moment.
    edSize->setRange(s.points ? 1 : dm::font::kMinPixels, s.points ? 1000 : dm::font::kMaxPixels);
    edSize->setValue(s.points ? s.pointSize : s.pixels);
    edDpi->setValue(s.dpi);
    edChars->setText(QString::fromLatin1(s.chars.c_str()));
    choicebox::choose(cbMissing, dm::font::kMissingChoices, s.missing);
    cbRendering->setCurrentIndex(s.antialias ? 1 : 0);
    edCoverage->setValue(s.coverage);
    choicebox::choose(cbTable, dm::font::kTableKinds, s.kind);
    choicebox::choose(cbFormat, dm::kByteFormats, s.format);
    cbOwnCell->setChecked(s.ownCell);
    edCellWidth->setValue(s.cellWidth);
    edCellHeight->setValue(s.cellHeight);
    edArrayName->setText(QString::fromLatin1(s.arrayName.c_str()));
    edSample->setText(utf8(s.sample));
    // Zoom 4 is entry 2 and zoom 1 is entry 0; any other number, 2 included, shows as 2x.
    cbZoom->setCurrentIndex(s.zoom == 4 ? 2 : s.zoom == 1 ? 0 : 1);
}

// The inverse of showSetup: a setting added to one has to be added to the other, or it is lost
// when the dialog closes.
dm::FontSetup FontTableDialog::setup() const {
    dm::FontSetup s;
    s.useFamily = rbFamily->isChecked();
    s.file = edFontFile->text().toStdString();
    s.family = cbFamily->currentText().toStdString();
    s.style = cbStyle->currentText().toStdString();
    s.face = edFace->value();
    s.points = cbUnit->currentIndex() == 1;
    // The field holds the size in the chosen unit, and the other size comes from the member. With
    // points chosen and 12 in the field, pointSize is 12 and pixels is whatever pixels_ remembers.
    s.pixels = s.points ? pixels_ : edSize->value();
    s.pointSize = s.points ? edSize->value() : points_;
    s.dpi = edDpi->value();
    s.antialias = cbRendering->currentIndex() == 1;
    s.coverage = edCoverage->value();
    s.chars = edChars->text().toStdString();
    s.missing = choicebox::chosen(cbMissing, dm::font::kMissingChoices);
    s.kind = choicebox::chosen(cbTable, dm::font::kTableKinds);
    s.format = choicebox::chosen(cbFormat, dm::kByteFormats);
    s.ownCell = cbOwnCell->isChecked();
    s.cellWidth = edCellWidth->value();
    s.cellHeight = edCellHeight->value();
    s.sample = edSample->text().toStdString();
    // With nothing selected the index is -1, which the clamp turns into 0, zoom 1.
    s.zoom = kZooms[std::clamp(cbZoom->currentIndex(), 0, 2)];
    // A name made of spaces becomes empty here, and tableName then uses the automatic one.
    s.arrayName = edArrayName->text().trimmed().toStdString();
    return s;
}

void FontTableDialog::changed() {
    // Starting a timer that already runs restarts it, so repeated calls still end in one refresh.
    refresh_.start();
}

// Swaps the two remembered sizes without converting between them. From 16 pixels with points_ at
// 12, choosing points stores 16 in pixels_ and shows 12; choosing pixels again stores 12 and shows
// 16. The old value must be read before setRange, which could clamp it.
void FontTableDialog::unitChanged() {
    const bool points = cbUnit->currentIndex() == 1;
    const QSignalBlocker block(edSize);
    if (points) {
        pixels_ = edSize->value();
        edSize->setRange(1, 1000);
        edSize->setValue(points_);
    } else {
        points_ = edSize->value();
        edSize->setRange(dm::font::kMinPixels, dm::font::kMaxPixels);
        edSize->setValue(pixels_);
    }
    changed();
}

void FontTableDialog::familyChanged() {
    // The style is carried over by name: going from one family's "Bold" to another that has "Bold"
    // keeps it, otherwise the first style is taken. The blocker hides the passing states of the
    // list, and changed() reports the result once.
    const QString keep = cbStyle->currentText();
    const QSignalBlocker block(cbStyle);
    cbStyle->clear();
    for (const std::string& style : families_->styles(cbFamily->currentText().toStdString()))
        cbStyle->addItem(utf8(style));
    const int again = cbStyle->findText(keep);
    cbStyle->setCurrentIndex(again >= 0 ? again : 0);
    // Picking a family means using it, so the choice moves away from the font file.
    rbFamily->setChecked(true);
    changed();
}

// Returns the font for these settings and keeps it open between refreshes, so a change of
// characters or layout does not open the file again. The reference is good until a later call
// opens another font. Throws when neither a file nor a family is given.
dm::font::Font& FontTableDialog::currentFont(const dm::FontSetup& s) {
    std::string file = s.file;
    int index = s.face;
    if (s.useFamily) {
        const dm::font::TableChoice choice = s.choice();
        // The style is added only when there is one: family "DejaVu Sans" with style "Bold" asks
        // for "DejaVu Sans:style=Bold".
        const std::string request = s.family + (s.style.empty() ? "" : ":style=" + s.style);
        const dm::font::FamilyMatch match =
            families_->find(request, choice.size.pixels(), choice.chars);
        file = match.file;
        index = match.index;
    } else if (file.empty()) {
        throw dm::Error("Choose a font file or an installed family");
    }
    // Two faces of one collection file differ in the index alone, so the key holds both the file
    // and the index.
    const std::string key = file + '\n' + std::to_string(index);
    if (!font_ || key != fontKey_) {
        // The old font goes first. If open throws, font_ stays empty, and the next call tries
        // again even though fontKey_ still names the earlier font.
        font_.reset();
        font_.emplace(dm::font::Font::open(file, index));
        fontKey_ = key;
    }
    return *font_;
}

void FontTableDialog::refreshPreview() {
    // This call does the work of any refresh still waiting.
    refresh_.stop();
    const dm::FontSetup s = setup();
    const bool fixed = s.kind == dm::font::TableKind::Fixed;
    // Enables just the fields that matter for the current choices: a byte format for fixed tables,
    // DPI for points, and file, browse and face for a font file.
    cbFormat->setEnabled(fixed);
    edCoverage->setEnabled(s.antialias);
    edCellWidth->setEnabled(s.ownCell);
    edCellHeight->setEnabled(s.ownCell);
    edDpi->setEnabled(s.points);
    edFontFile->setEnabled(!s.useFamily);
    btnBrowse->setEnabled(!s.useFamily);
    edFace->setEnabled(!s.useFamily);
    // The last result is dropped before the work begins, so settings that make no table cannot
    // export or put an outdated one.
    made_.reset();
    sheet_ = {};
    QStringList lines;
    try {
        dm::font::TableChoice choice = s.choice();
        choice.chars = dm::font::parseCharSet(s.chars);
        dm::font::Font& font = currentFont(s);
        made_ = dm::font::makeTable(font, choice);
        // The sheet is kept at its true size; zoom applies to the pixmaps alone and does not
        // change what goes into the picture.
        sheet_ = dm::font::glyphSheet(*made_);
        const dm::Image sample = dm::font::drawSample(*made_, dm::font::decodeUtf8(s.sample));
        pvSheet->setPixmap(QPixmap::fromImage(zoomed(sheet_, s.zoom)));
        pvSample->setPixmap(QPixmap::fromImage(zoomed(sample, s.zoom)));
        // Counts the glyph data from whichever form the table has; where fixed is empty, gfx is
        // taken to be present.
        const std::size_t bytes =
            made_->fixed ? made_->fixed->bytes.size() : made_->gfx->bitmap.size();
        lines << utf8(made_->caption) +
                     QStringLiteral(": %1 glyphs, %2 bytes of glyphs, cells %3 x %4")
                         .arg(made_->set.glyphs.size())
                         .arg(bytes)
                         .arg(made_->grid.cell.width)
                         .arg(made_->grid.cell.height);
        for (const std::string& warning : made_->warnings)
            lines << QStringLiteral("Warning: ") + utf8(warning);
        // Shows the name that an empty field would give. It comes after currentFont because the
        // automatic name is made from the open font.
        edArrayName->setPlaceholderText(QString::fromLatin1(tableName().c_str()));
    } catch (const dm::Error& e) {
        // Refreshes run while the user is still typing, so the error goes into the label and not
        // into a message box that would interrupt.
        pvSheet->clear();
        pvSample->clear();
        lines << errorBoxQText(e.what());
    }
    pvSheet->adjustSize();
    pvSample->adjustSize();
    lblWarnings->setText(lines.join(QLatin1Char('\n')));
    btnExport->setEnabled(made_.has_value());
    btnPut->setEnabled(made_.has_value());
}

// The typed name wins. Otherwise a name is made from the open font and the size, or from empty
// names and the size while no font is open.
std::string FontTableDialog::tableName() const {
    const dm::FontSetup s = setup();
    if (!s.arrayName.empty())
        return s.arrayName;
    return font_ ? dm::font::autoTableName(*font_, s.choice().size)
                 : dm::font::autoTableName(std::string(), std::string(), s.choice().size);
}

void FontTableDialog::browseClick() {
    // Starts at the file already named, so that a neighbouring font is quick to reach, and in the
    // given folder when the field is empty.
    const QString start = edFontFile->text().isEmpty() ? utf8(folder_) : edFontFile->text();
    const std::optional<QString> chosen = dialogs_.openDataFileName(
        this, QStringLiteral("Font File"), QString::fromLatin1(kFontFilter), start);
    if (!chosen)
        return;
    edFontFile->setText(*chosen);
    rbFile->setChecked(true);
}

void FontTableDialog::fromTextClick() {
    const std::optional<QString> chosen = dialogs_.openDataFileName(
        this, QStringLiteral("Characters From Text File"),
        QStringLiteral("Text files (*.txt);;All files (*)"), utf8(folder_));
    if (!chosen)
        return;
    const std::string path = chosen->toStdString();
    dm::InputFile file(path);
    const auto text = dm::readRest<std::string>(file, std::size_t{64} << 20);
    // The conversion sees the text and not its file, so its errors are thrown again with the path
    // added. Setting the field replaces the earlier characters and starts a refresh.
    try {
        edChars->setText(
            QString::fromLatin1(dm::font::charSetText(dm::font::charSetOfText(text)).c_str()));
    } catch (const dm::Error& e) {
        throw dm::fileError("Cannot read characters from", path, e.what());
    }
}

void FontTableDialog::exportClick() {
    // An edit may still be waiting for the timer, and the header has to match the fields. If no
    // table results, the reason is already in the label.
    refreshPreview();
    if (!made_)
        return;
    const std::string name = tableName();
    // The name is checked before the file question, so a bad one is refused before the user has
    // picked a file. The same name then serves as the suggested file name and as the array name in
    // the header.
    dm::checkArrayName(name);
    QString target = QDir(utf8(folder_)).filePath(QString::fromLatin1(name.c_str()) + ".h");
    if (!askFileToWrite(dialogs_, this, QStringLiteral("Export C Source"),
                        QStringLiteral("C header (*.h)"), QStringLiteral(".h"), target))
        return;
    dm::writeTextFile(target.toStdString(), dm::font::tableHeaderText(*made_, name));
    // Set after the write has returned, so a failed write does not count as an export. The dialog
    // stays open for further headers, and the "Written" line lasts until the next refresh sets the
    // label anew.
    exported_ = true;
    lblWarnings->setText(lblWarnings->text() + QStringLiteral("\nWritten ") + target);
}

void FontTableDialog::putClick() {
    // Brings sheet_ up to date, since the caller takes it from sheet() after the dialog is
    // accepted. Without a table the dialog stays open and shows why.
    refreshPreview();
    if (made_)
        accept();
}
