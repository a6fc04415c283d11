/*
 * Checks TableDataSource over a real spaces table stored in a temporary folder, whose NameOwner
 * lookup reads an owners table. The fixture makes both tables, one owner with ID 1, and two
 * spaces. One is number 2, with area 12.345 and owner 1; the other is number 1, with a blank area
 * and owner 9, who is not in the list. The tests cover row order, display text and pictures,
 * field-name case, the lookup, rows out of range, a missing field, and a report paginated from the
 * source.
 */
#include "reports/engine/tabledatasource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/errors.h"
#include "engine/table.h"
#include "reports/engine/fieldcontrol.h"
#include "reports/engine/paginator.h"
#include "reports/engine/reportdefinition.h"
#include "reporttestsupport.h"
#include "study/tabledefinitions.h"
#include "support/tempdir.h"

namespace dravin {
namespace {

class TableDataSourceTest : public ::testing::Test {
protected:
    TableDataSourceTest() {
        // The lookup source must be set before NameOwner can resolve. mOwners is declared before
        // mSpaces, so it is destroyed after the table that reads it, and mDir is destroyed after
        // both.
        mOwners = makeTable("OwnersT", ownersTableDef(), "TestOwner_DRAVIN");
        mSpaces = makeTable("DravinT", dravinTableDef(), "TestDravin_DRAVIN");
        mSpaces->setLookupSource("NameOwner", mOwners.get());
        mOwners->append();
        mOwners->field("Name").setString("Παπαδόπουλος");
        mOwners->field("ID").setInteger(1);
        mOwners->post();
        addSpace(1, 2, Value::real(12.345), 1);
        // Inserted second but numbered 1, so it becomes row 0 in key order.
        addSpace(0, 1, Value(), 9);  // no such owner; sorts first
    }

    std::unique_ptr<Table> makeTable(const std::string& component, TableDef def,
                                     const std::string& name) {
        // The folder and name are set before createTable, and the table is opened only after it
        // exists.
        auto table = std::make_unique<Table>(component, std::move(def));
        table->setDirectory(mDir.path());
        table->setTableName(name);
        table->createTable();
        table->open();
        return table;
    }
    void addSpace(int floor, int number, const Value& area, int owner) {
        mSpaces->insert();
        mSpaces->field("IDfloor").setInteger(floor);
        mSpaces->field("IDXoros").setInteger(10);
        mSpaces->field("NumberXoros").setInteger(number);
        mSpaces->field("AreaClear").setValue(area);
        mSpaces->field("DravinOikopedo").setFloat(1.5);
        mSpaces->field("IDowner").setInteger(owner);
        mSpaces->post();
    }

    test::TempDir mDir;
    std::unique_ptr<Table> mOwners;
    std::unique_ptr<Table> mSpaces;
};

TEST_F(TableDataSourceTest, RowsAreTheRecordsInKeyOrderAsTheirDisplayText) {
    const TableDataSource source(*mSpaces);
    ASSERT_EQ(source.rowCount(), 2);
    // 12.345 shows as 12.35 in the field's format and as 12.3 with the "#0.0" picture. Field names
    // match regardless of case. DravinOikopedo 1.5 prints as "1.50" with two trailing spaces. The
    // owner id 9 looks up to nothing, and row 2 is past the two rows.
    EXPECT_EQ(source.text(0, "NumberXoros", std::nullopt), "1");
    EXPECT_EQ(source.text(1, "NumberXoros", std::nullopt), "2");
    EXPECT_EQ(source.text(1, "AreaClear", std::nullopt), "12.35");
    EXPECT_EQ(source.text(1, "areaclear", std::nullopt), "12.35");
    EXPECT_EQ(source.text(1, "AreaClear", QStringLiteral("#0.0")), "12.3");
    EXPECT_EQ(source.text(1, "DravinOikopedo", std::nullopt), "1.50  ");
    EXPECT_EQ(source.text(0, "AreaClear", std::nullopt), "");  // blank prints nothing
    EXPECT_EQ(source.text(1, "NameOwner", std::nullopt), "Παπαδόπουλος");
    EXPECT_EQ(source.text(0, "NameOwner", std::nullopt), "");
    EXPECT_EQ(source.text(2, "AreaClear", std::nullopt), "");
}

TEST_F(TableDataSourceTest, AFieldTheTableLacksIsAnEngineError) {
    const TableDataSource source(*mSpaces);
    try {
        source.text(0, "NoSuchField", std::nullopt);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        // The error message must name the missing field.
        EXPECT_NE(std::string(e.what()).find("NoSuchField"), std::string::npos) << e.what();
    }
}

TEST_F(TableDataSourceTest, AReportPrintsTheTable) {
    ReportDefinition report;
    report.setDataSource(std::make_shared<TableDataSource>(*mSpaces));
    auto& detail = report.addBand(BandKind::Detail, 8);
    detail.add<FieldControl>("Owner", "NameOwner").setGeometry(0, 0, 40, 8);
    detail.add<FieldControl>("Area", "AreaClear").setGeometry(40, 0, 20, 8);

    const PageModel model = Paginator(report).paginate();
    ASSERT_EQ(model.pages.size(), 1u);
    const auto owners = test::textsOf(model.pages[0], "Owner");
    const auto areas = test::textsOf(model.pages[0], "Area");
    // Row 0 has a blank area and an unmatched owner, so the only texts printed come from row 1.
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners[0]->text(), "Παπαδόπουλος");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->text(), "12.35");
    // 18 is one 8 mm detail band below the first row.
    EXPECT_EQ(areas[0]->box.top(), 18);  // the second row, under the first
}

}  // namespace
}  // namespace dravin
