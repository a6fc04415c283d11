// Studies at the limits of what the tables hold, printed in every variant: each text
// stays whole, inside its cell and the frame, clear of every other text and rule, and
// every note line and every space is printed exactly once.

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "reports/engine/textmeasurer.h"
#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"
#include "reporttestsupport.h"
#include "support/studyfixture.h"

namespace dravin {
namespace {

// Kind code the fixture gives each floor's total row; the grand total row added below uses kind
// 991 on floor 110.
constexpr int kFloorTotal = 990;
// Lines and boxes that meet at an edge do not overlap; positions are designed to a
// tenth of a millimetre.
constexpr double kTouch = 0.06;

// A text of exactly n characters, words of Greek capitals and blanks.
std::string greekText(int n, const std::string& word = "ΟΙΚΟΔΟΜΙΚΟΣ ") {
    // Working in UTF-32 makes n count characters rather than the UTF-8 bytes of the Greek letters.
    std::u32string out;
    const std::u32string w = QString::fromStdString(word).toStdU32String();
    // Whole copies of the word are appended until there are at least n characters, then the text
    // is cut to n. For example, greekText(16, "ΥΠΟΓΕΙΟΟΡΟΦΟΣ ") takes two 14-character copies, 28
    // characters, and keeps the first 16, which end in "ΥΠ".
    while (static_cast<int>(out.size()) < n) {
        out += w;
    }
    out.resize(n);
    // A cut that lands on the word's blank becomes a letter, so the text never ends in a blank:
    // greekText(12) gives the eleven letters of the default word followed by Α.
    if (out.back() == U' ') {
        out.back() = U'Α';
    }
    return QString::fromStdU32String(out).toStdString();
}

// Each note line carries its own number, so the test can tell which lines were printed and how
// many times.
std::string noteLine(int n) {
    return "Σημείωση " + std::to_string(n) + ": οι επιφάνειες μετρήθηκαν επί τόπου";
}

// One run of the test: the variant code, the font family, the point size, and how many note lines
// the study holds.
struct ExtremeCase {
    int code;
    const char* family;
    double points;
    int noteLines;
};
// Lets gtest name the failing case in its messages.
std::ostream& operator<<(std::ostream& os, const ExtremeCase& c) {
    return os << "code " << c.code << ", " << c.family << " " << c.points << " pt, " << c.noteLines
              << " note lines";
}

// The constructor opens study "X" and fills it with the longest texts and widest numbers.
// GetParam() already returns the case while the fixture is being built, so the note count can
// depend on it.
class ExtremeStudyTest : public test::StudyFixture,
                         public ::testing::WithParamInterface<ExtremeCase> {
protected:
    ExtremeStudyTest() {
        mData.OpenStudy(mStudiesDir, "X");
        Table& g = mData.GenDataT;
        g.first();
        g.edit();
        // All nine general-data names get 80 characters each.
        for (int i = 1; i <= 9; ++i) {
            g.field("Name" + std::to_string(i)).setString(greekText(80));
        }
        std::string notes;
        // Note lines are joined with CR LF; the cases use 50 or 150 of them.
        for (int n = 1; n <= GetParam().noteLines; ++n) {
            notes += noteLine(n) + "\r\n";
        }
        g.field("Notes1").setString(notes);
        g.post();

        // Every floor record and every space-kind record gets a long name. Floor records also get
        // a three-letter second name, the same one each space row carries in Name2Floor.
        for (Table* t : {&mData.FloorT, &mData.XorosT}) {
            for (t->first(); !t->eof(); t->next()) {
                t->edit();
                if (t == &mData.FloorT) {
                    t->field("Name1").setString(greekText(16, "ΥΠΟΓΕΙΟΟΡΟΦΟΣ "));
                    t->field("Name2").setString("ΥΠΟ");
                } else {
                    t->field("Name").setString(greekText(30, "ΚΑΤΑΣΤΗΜΑ ΓΩΝΙΑΚΟ "));
                }
                t->post();
            }
        }
        // Names of 40 letters with no blank or hyphen to break at.
        addOwner(greekText(40, "ΠΑΠΑΧΡΙΣΤΟΔΟΥΛΟΠΟΥΛΟΥ"), 1);
        // Cut at 40, this name keeps its hyphen and a blank before the word repeats, unlike the
        // first name.
        addOwner(greekText(40, "ΚΩΝΣΤΑΝΤΙΝΟΠΟΥΛΟΥ-ΑΛΕΞΑΝΔΡΟΠΟΥΛΟΥ "), 2);

        // Every number as wide as its display format lets a real study have it.
        for (int floor : {0, 1}) {
            // Owner 1 + n % 2 alternates, n = 1 going to owner 2 and n = 2 to owner 1, so each
            // owner holds three spaces on every floor.
            for (int n = 1; n <= kSpacesPerFloor; ++n) {
                addWideSpace(floor, 10, n, 1 + n % 2, 999.99);
            }
            // The floor total row has number 0 and owner 0, so no IDowner is written for it.
            addWideSpace(floor, kFloorTotal, 0, 0, 999.99);
        }
        // The grand total row goes on floor 110 with kind 991, and its per-mille fields are a full
        // 1000.0 instead of 999.99.
        addWideSpace(110, 991, 0, 0, 1000.0);
    }

    // Appends and posts one space row with every number at its nines limit; only floor, kind,
    // number, owner and the per-mille value change between calls.
    void addWideSpace(int floor, int kind, int number, int owner, double perMille) {
        Table& d = mData.DravinT;
        d.append();
        d.field("IDfloor").setInteger(floor);
        d.field("IDXoros").setInteger(kind);
        d.field("NumberXoros").setInteger(number);
        d.field("Name2Floor").setString("ΥΠΟ");
        d.field("NumberofRooms").setInteger(99);
        for (const char* f : {"AreaClear", "AreaMikto", "AreaKoin", "PartofOikopedo"}) {
            d.field(f).setFloat(9999.99);
        }
        for (const char* f : {"VolumeClear", "VolumeMikto", "VolumeKoin"}) {
            d.field(f).setFloat(99999.99);
        }
        for (const char* f : {"DravinOikopedo", "PosostoDapanes1", "PosostoDapanes2"}) {
            d.field(f).setFloat(perMille);
        }
        d.field("Height").setFloat(99.99);
        for (const char* f :
             {"FCoef1", "FCoef2", "FCoef3", "XCoef1", "XCoef2", "XCoef3", "XCoef4", "XCoef5"}) {
            d.field(f).setFloat(99.99);
        }
        d.field("XCoef7").setFloat(99.99);
        // Total rows pass owner 0 and leave IDowner unset.
        if (owner > 0) {
            d.field("IDowner").setInteger(owner);
        }
        d.post();
    }

    // Ordinary spaces per floor; the serial check expects twice this many distinct serials.
    static constexpr int kSpacesPerFloor = 6;
};

// The part of a text line that prints: its box less the leading of its font.
QRectF ink(const TextItem& item, const TextLine& line) {
    // One measurer is built once and reused for every line of every case.
    static const TextMeasurer measurer;
    QRectF r = line.rect;
    // The box height becomes the font's text height, so the leading under the ink is left out of
    // the checks; a line box from 10 to 15 with a text height of 3.5 keeps 10 to 13.5.
    r.setHeight(measurer.textHeight(item.font));
    // Shrinking by kTouch on each side lets inks that merely touch an edge pass, so the example
    // becomes 10.06 to 13.44.
    return r.adjusted(kTouch, kTouch, -kTouch, -kTouch);
}

// True when inner lies in outer, with each edge allowed to reach up to kTouch beyond it.
bool within(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() - kTouch && inner.right() <= outer.right() + kTouch &&
           inner.top() >= outer.top() - kTouch && inner.bottom() <= outer.bottom() + kTouch;
}

// A rule whose ends share a y is taken as horizontal, and any other as vertical at x1. The
// comparisons are strict, so a rule lying on an edge of r does not cross it.
bool crosses(const QLineF& rule, const QRectF& r) {
    if (rule.y1() == rule.y2()) {
        const double y = rule.y1();
        return y > r.top() && y < r.bottom() && std::max(rule.x1(), rule.x2()) > r.left() &&
               std::min(rule.x1(), rule.x2()) < r.right();
    }
    const double x = rule.x1();
    return x > r.left() && x < r.right() && std::max(rule.y1(), rule.y2()) > r.top() &&
           std::min(rule.y1(), rule.y2()) < r.bottom();
}

// Pointers into the page's text items; they stay valid while the generated model lives.
struct Line {
    const TextItem* item;
    const TextLine* line;
};

TEST_P(ExtremeStudyTest, EveryTextWholeInsideItsCellAndTheFrameOnEveryPage) {
    const ExtremeCase& c = GetParam();
    ReportOptions options;
    options.printFont = QFont(QString::fromUtf8(c.family));
    options.printFont.setPointSizeF(c.points);
    auto layout = createReportLayout(mData, c.code, options);
    const PageModel model = layout->generate();
    // The printable rectangle of the report's page, which every ink must stay inside.
    const QRectF frame = layout->report().page().printableRect();

    // The counts run over all pages, so a line printed twice, or repeated on a second page, shows
    // up as a count of 2.
    QMap<QString, int> notes;
    QMap<QString, int> serials;
    for (const ReportPage& page : model.pages) {
        std::vector<Line> lines;
        for (const TextItem& item : page.texts) {
            for (const TextLine& line : item.lines) {
                // Blank lines put no ink on the page and are skipped.
                if (!line.text.trimmed().isEmpty()) {
                    lines.push_back({&item, &line});
                }
            }
        }
        for (const Line& l : lines) {
            const QString where = QStringLiteral("page %1, %2 \"%3\"")
                                      .arg(page.number)
                                      .arg(l.item->control, l.line->text);
            // Inside its cell (or its own box), the frame and its band, and never cut.
            EXPECT_TRUE(within(ink(*l.item, *l.line), l.item->box)) << where.toStdString();
            EXPECT_TRUE(within(ink(*l.item, *l.line), frame)) << where.toStdString();
            // Only items that carry a clip rectangle are checked against it.
            if (l.item->clip) {
                EXPECT_TRUE(within(ink(*l.item, *l.line), *l.item->clip)) << where.toStdString();
            }
            // The page number is designed to stand half a millimetre above its band.
            bool inBand = l.item->control == "PageNumber";
            for (const PlacedBand& band : page.bands) {
                inBand = inBand || within(ink(*l.item, *l.line), band.rect);
            }
            EXPECT_TRUE(inBand) << where.toStdString();
            // No rule on the page, horizontal or vertical, may pass through any ink.
            for (const LineItem& rule : page.lines) {
                EXPECT_FALSE(crosses(rule.line, ink(*l.item, *l.line)))
                    << where.toStdString() << " crossed by a rule at (" << rule.line.x1() << ", "
                    << rule.line.y1() << ")–(" << rule.line.x2() << ", " << rule.line.y2() << ")";
            }
            if (l.item->control == "Notes") {
                static const QRegularExpression marker(QStringLiteral("Σημείωση \\d+:"));
                // One printed line may hold more than one marker, so every match on it is counted.
                for (auto m = marker.globalMatch(l.line->text); m.hasNext();) {
                    ++notes[m.next().captured()];
                }
            }
            if (l.item->control == "Serial") {
                ++serials[l.line->text.trimmed()];
            }
        }
        // Each pair of inks on the page is compared once and must not overlap.
        for (size_t i = 0; i < lines.size(); ++i) {
            for (size_t j = i + 1; j < lines.size(); ++j) {
                EXPECT_FALSE(ink(*lines[i].item, *lines[i].line)
                                 .intersects(ink(*lines[j].item, *lines[j].line)))
                    << "page " << page.number << ": " << lines[i].item->control.toStdString()
                    << " \"" << lines[i].line->text.toStdString() << "\" and "
                    << lines[j].item->control.toStdString() << " \""
                    << lines[j].line->text.toStdString() << "\"";
            }
        }
    }
    // The number of distinct markers must equal the note lines, so none is lost; the loop that
    // follows shows none is repeated.
    ASSERT_EQ(notes.size(), c.noteLines);
    for (auto it = notes.cbegin(); it != notes.cend(); ++it) {
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
    // Only ordinary rows carry a serial, so there must be twelve distinct serials, each printed
    // once.
    ASSERT_EQ(serials.size(), 2 * kSpacesPerFloor);
    for (auto it = serials.cbegin(); it != serials.cend(); ++it) {
        EXPECT_EQ(it.value(), 1) << "space " << it.key().toStdString();
    }
}

// Every variant code once; fonts, sizes and note lengths rotate over them, so that each
// layout meets the small and the large sizes and both lengths of notes.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, ExtremeStudyTest,
    ::testing::Values(
        ExtremeCase{0, "Liberation Sans", 6, 50}, ExtremeCase{1, "Courier New", 10, 150},
        ExtremeCase{2, "DejaVu Sans", 14, 50}, ExtremeCase{3, "Liberation Sans", 20, 150},
        ExtremeCase{4, "Courier New", 6, 50}, ExtremeCase{5, "DejaVu Sans", 10, 150},
        ExtremeCase{6, "Liberation Sans", 14, 150}, ExtremeCase{7, "Courier New", 20, 50},
        ExtremeCase{8, "DejaVu Sans", 6, 150}, ExtremeCase{9, "Liberation Sans", 10, 50},
        ExtremeCase{10, "Courier New", 14, 150}, ExtremeCase{11, "DejaVu Sans", 20, 50},
        ExtremeCase{12, "Courier New", 14, 50}, ExtremeCase{13, "DejaVu Sans", 20, 150}));

}  // namespace
}  // namespace dravin
