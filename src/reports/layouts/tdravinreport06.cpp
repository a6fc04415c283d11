/*
 * Builds the owners' summary on A4 portrait. OwnersSummarySource turns the result of
 * collectOwnerHoldings into rows of ready-made texts, each keyed by a field name and tagged with a
 * kind: owner heading, space, or sum. The constructor installs that source as the report's data
 * source. A before-detail hook makes every row that is not a space bold. The constructor then
 * builds the header and headings and binds the detail cells to the rows' field names. All rows are
 * computed once, at construction. A row holds only the fields of its kind, so the cells of the
 * other kinds print empty.
 */
#include "reports/layouts/tdravinreport06.h"

#include <QStringList>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/ownerholdings.h"
#include "reports/engine/band.h"
#include "reports/engine/reportdatasource.h"
#include "reports/engine/textcontrol.h"
#include "study/tdravindatat.h"
#include "text/displayformat.h"

namespace dravin {
namespace {

// The summary's rows, held as the texts they print.
class OwnersSummarySource final : public ReportDataSource {
public:
    // Owner rows carry only "Owner". Space rows carry the serial, floor, space and three shares.
    // Sum rows carry a caption in "Space" and the three shares.
    enum class Kind { Owner, Space, Sum };

    explicit OwnersSummarySource(const TDravinDataT& data);

    int rowCount() const override { return static_cast<int>(mRows.size()); }
    // Searches the row's pairs linearly. A field the row lacks, such as "Owner" on a Space row,
    // gives an empty string. at() throws when the row is out of range.
    QString text(int row, const QString& field, const std::optional<QString>&) const override {
        const Row& r = mRows.at(static_cast<size_t>(row));
        for (const auto& [name, value] : r.texts) {
            if (field == QLatin1String(name)) {
                return value;
            }
        }
        return {};
    }
    // Read by the before-detail hook to choose bold or plain.
    Kind kind(int row) const { return mRows.at(static_cast<size_t>(row)).kind; }

private:
    struct Row {
        Kind kind;
        // The names are string literals or entries of kShareCells, so the pointers stay valid for
        // the rows' whole life.
        std::vector<std::pair<const char*, QString>> texts;
    };
    void addSums(const char* caption, const PerMilleSums& sums);
    QString share(int which, double value) const;

    const TDravinDataT& mData;
    std::vector<Row> mRows;
    // The display formats of the three share fields, read once. Space rows and sum rows both use
    // them, so the shares and their sums print alike.
    std::array<std::string, 3> mPictures;
};

// Index i pairs with kShareCells[i]: the stored field DravinOikopedo prints in the cell
// CoOwnership, and so on.
constexpr std::array<const char*, 3> kShareFields = {"DravinOikopedo", "PosostoDapanes1",
                                                     "PosostoDapanes2"};
constexpr std::array<const char*, 3> kShareCells = {"CoOwnership", "CommonExpenses",
                                                    "ElevatorExpenses"};

QString fromUtf8(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// "Name (Αριθμός ID 00007) · Α.Φ.Μ. … · Δ.Ο.Υ. … · address · Τηλ. …", leaving out what is blank.
QString ownerLine(const Table& owners, int row) {
    // value() throws when the owners' table lacks the field. Each value is formatted with its own
    // display format and trimmed, so a blank but padded field counts as empty.
    const auto field = [&](const char* name) {
        const int index = owners.def().fieldIndex(name).value();
        return fromUtf8(formatValue(owners.rowValue(row, index),
                                    owners.def().fields[index].displayFormat))
            .trimmed();
    };
    QString line = field("Name");
    // With a blank ID no parentheses are added. The line can therefore start with a bare name, or
    // even be empty.
    if (const QString id = field("ID"); !id.isEmpty()) {
        line += QStringLiteral(" (Αριθμός ID %1)").arg(id);
    }
    QStringList parts;
    if (const QString afm = field("AFM"); !afm.isEmpty()) {
        parts << QStringLiteral("Α.Φ.Μ. ") + afm;
    }
    if (const QString doy = field("DOY"); !doy.isEmpty()) {
        parts << QStringLiteral("Δ.Ο.Υ. ") + doy;
    }
    if (const QString address = field("Address"); !address.isEmpty()) {
        parts << address;
    }
    // With both telephones set the part reads "Τηλ. a, b"; with only Tel2 set it reads "Τηλ. b".
    QStringList phones;
    for (const char* name : {"Tel1", "Tel2"}) {
        if (const QString tel = field(name); !tel.isEmpty()) {
            phones << tel;
        }
    }
    if (!phones.isEmpty()) {
        parts << QStringLiteral("Τηλ. ") + phones.join(QStringLiteral(", "));
    }
    // Each part brings its own " · " separator, so a line without parts ends at the name and ID.
    for (const QString& p : parts) {
        line += QStringLiteral(" · ") + p;
    }
    return line;
}

OwnersSummarySource::OwnersSummarySource(const TDravinDataT& data) : mData(data) {
    const Table& spaces = data.DravinT;
    // The pictures must be in place before any block is built, because space rows and addSums both
    // format with them.
    for (size_t i = 0; i < kShareFields.size(); ++i) {
        mPictures[i] =
            spaces.def().fields[spaces.def().fieldIndex(kShareFields[i]).value()].displayFormat;
    }
    const OwnerHoldings holdings = collectOwnerHoldings(data);
    // The serial runs across all blocks and never restarts per owner. "%3d" pads it to three
    // places, so 7 prints as "  7".
    int serial = 0;
    // A block is the owner's heading row, one row per space held, and a "Σύνολο" row with the
    // holding's sums.
    const auto addBlock = [&](const QString& heading, const Holding& h) {
        mRows.push_back({Kind::Owner, {{"Owner", heading}}});
        for (const int row : h.spaceRows) {
            const SpaceLabel label = spaceLabel(spaces, row);
            Row r{Kind::Space,
                  {{"Serial", QString::asprintf("%3d", ++serial)},
                   {"Floor", fromUtf8(label.floor)},
                   {"Space", fromUtf8(label.space)}}};
            for (size_t i = 0; i < kShareFields.size(); ++i) {
                const int index = spaces.def().fieldIndex(kShareFields[i]).value();
                r.texts.emplace_back(
                    kShareCells[i],
                    fromUtf8(formatValue(spaces.rowValue(row, index), mPictures[i])));
            }
            mRows.push_back(std::move(r));
        }
        addSums("Σύνολο", h.sums);
    };
    for (const Holding& h : holdings.owners) {
        addBlock(ownerLine(data.OwnersT, h.ownerRow), h);
    }
    // The unowned block is added only when it has spaces, with a fixed heading in place of an
    // owner line.
    if (!holdings.unowned.spaceRows.empty()) {
        addBlock(QStringLiteral("Χώροι χωρίς ιδιοκτήτη"), holdings.unowned);
    }
    // The grand total row comes last. Its figures are taken from holdings.total as given and are
    // not added up from the rows above.
    addSums("ΓΕΝΙΚΟ ΣΥΝΟΛΟ", holdings.total);
}

QString OwnersSummarySource::share(int which, double value) const {
    // which selects 0, 1 or 2 of mPictures, in kShareFields order.
    return fromUtf8(formatNumber(value, mPictures[static_cast<size_t>(which)]));
}

void OwnersSummarySource::addSums(const char* caption, const PerMilleSums& sums) {
    mRows.push_back({Kind::Sum,
                     {{"Space", QString::fromUtf8(caption)},
                      {kShareCells[0], share(0, sums.coOwnership)},
                      {kShareCells[1], share(1, sums.commonExpenses)},
                      {kShareCells[2], share(2, sums.elevatorExpenses)}}});
}

TDravinReport00::FrameDesign ownersFrame() {
    TDravinReport00::FrameDesign f;
    // The page header is deeper than in the full tables (26.5). This leaves the title alone at the
    // top, with the labels from 8.0 down to 21.5.
    f.pageHeaderHeight = 26.5;
    f.labels = {{{2.1, 8.0}, {2.1, 12.5}, {2.1, 17.0}, {2.1, 21.5}}};
    f.values = {{{25.9, 8.0}, {25.9, 12.5}, {25.9, 17.0}, {25.9, 21.5}}};
    f.title = {95.0, 0.8};
    f.office = {125.0, 8.0};
    f.officeValues = {{{125.0, 12.5}, {125.0, 17.0}, {125.0, 21.5}, {160.0, 21.5}}};
    f.pageNumber = {170.0, -0.5};
    f.closingHeight = 32.3;
    f.remarks = {2.1, 5.8};
    f.notes = {2.1, 12.7, 120.0, 16.7};
    f.date = {140.0, 7.7};
    f.engineer = {140.0, 12.4};
    return f;
}

TDravinReport00::HeaderDesign ownersHeader() {
    TDravinReport00::HeaderDesign h;
    // The rules at 10, 45 and 109, and the group rules at 136 and 163, bound the six columns. Each
    // detail cell starts 0.5 to the right of its rule (0.5, 10.5, 45.5, 109.5, 136.5, 163.5).
    h.height = 17;
    h.fullRules = {10, 45, 109};
    h.groupRules = {136, 163};
    h.groupLines = {{7.0, 109, 190}};
    h.numbersTop = 12.5;
    return h;
}

FontStyle plainOrBold(bool bold) {
    FontStyle s;
    s.bold = bold;
    return s;
}

}  // namespace

TDravinReport06::TDravinReport06(TDravinDataT& data, const ReportOptions& options)
    : TDravinReport00(data, LayoutGroup::Owners, PageSetup::a4(QPageLayout::Portrait), options,
                      ownersFrame()) {
    // The lambda holds its own shared_ptr, so the source lives as long as the hook does, not only
    // as long as the report's data source.
    auto source = std::make_shared<OwnersSummarySource>(data);
    report().setDataSource(source);
    report().setBeforeDetail([source](DetailRowContext& row) {
        // Owner and Sum rows print bold; Space rows print plain.
        row.setFontStyle(plainOrBold(source->kind(row.row()) != OwnersSummarySource::Kind::Space));
    });
    // The caption is set only when a control named "Title" exists and is a TextControl; otherwise
    // the title stays as it was.
    if (auto* title = dynamic_cast<TextControl*>(report().control("Title"))) {
        title->setCaption(QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ"));
    }

    const HeaderDesign header = ownersHeader();
    buildColumnHeader(header);
    // The single-column headings start 0.8 below the y of group rule 4 and end at numbersTop.
    const double under = groupRuleY(4) + 0.8;
    addHeading(QStringLiteral("α/α"), 1, 1, under, header.numbersTop);
    addHeading(QStringLiteral("ΟΡΟΦΟΣ"), 2, 2, under, header.numbersTop);
    addHeading(QStringLiteral("ΙΔΙΟΚΤΗΤΗΣ · ΧΩΡΟΣ"), 3, 3, under, header.numbersTop,
               Alignment::Left);
    // The common heading spans columns 4 to 6, from 1.0 down to group rule 4. The three headings
    // below it fill the space underneath.
    addHeading(QStringLiteral("ΧΙΛΙΟΣΤΑ ο/οο"), 4, 6, 1.0, groupRuleY(4));
    addHeading(QStringLiteral("συνιδιοκτησίας"), 4, 4, under, header.numbersTop);
    addHeading(QStringLiteral("κοινοχρήστων"), 5, 5, under, header.numbersTop);
    addHeading(QStringLiteral("ανελκυστήρα"), 6, 6, under, header.numbersTop);

    // "Owner" spans nearly the whole width, from 0.5 with a width of 189, over the other cells.
    // Only Owner rows carry that text, and they carry nothing else, so the wide cell and the
    // narrow cells never print together.
    addCells({{"Serial", 0.5, 9, Alignment::Center, false},
              {"Floor", 10.5, 34, Alignment::Left, false},
              {"Space", 45.5, 63, Alignment::Left, false},
              {kShareCells[0], 109.5, 26, Alignment::Center, false},
              {kShareCells[1], 136.5, 26, Alignment::Center, false},
              {kShareCells[2], 163.5, 26, Alignment::Center, false},
              {"Owner", 0.5, 189, Alignment::Left, false}});
    Band& detail = *report().band(BandKind::Detail);
    // These texts can run longer than their cells, so they wrap. controlAs is taken to return a
    // control for each name listed in addCells above.
    for (const char* wrapping : {"Floor", "Space", "Owner"}) {
        detail.controlAs<TextBoxControl>(wrapping)->setWordWrap(true);
    }
    finishConstruction();
}

}  // namespace dravin
