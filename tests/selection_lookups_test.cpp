// The lookups the state factory chooses from tell a caller that asks whether they failed, so
// that a failed read is not taken for an empty selection; their answers and reports stay.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "services/document_services.h"
#include "services/selection_services.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

class SelectionLookupTest : public CommandFixture {
  public:
    SelectionLookupTest() { world.SetSelection({Object("Pump"), Object("Valve")}); }

    // An object as the journal shows it, none as "none".
    static std::string Describe(const platform::ObjectPtr& object) {
        return object ? object->DescribeSelf() : "none";
    }

    using CommandFixture::Object;
    std::shared_ptr<AppServices> services = NewServices();
};

struct LookupCase {
    const char* name;
    const char* failing;
    size_t nth;
    // Makes the lookup and describes its answer.
    std::string (*lookup)(const SelectionLookupTest&, bool* failed);
    std::string clean;    // the answer without a fault
    std::string faulted;  // the answer after the fault
    std::vector<std::string> reports;
};

void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectionLookupTable : public SelectionLookupTest,
                             public ::testing::WithParamInterface<LookupCase> {
  public:
    // The lookups, as the table names them.
    static std::string Document(const SelectionLookupTest& t, bool* failed) {
        return Describe(DocumentServices::ActiveDocument(t.services, failed).Get());
    }
    static std::string DocumentProxy(const SelectionLookupTest& t, bool* failed) {
        return Describe(
            platform::AsObject(DocumentServices::ActiveDocumentProxy(t.services, failed)));
    }
    static std::string Count(const SelectionLookupTest& t, bool* failed) {
        return std::to_string(CurrentSelectionServices::ActiveSelectCount(t.services, failed));
    }
    static std::string First(const SelectionLookupTest& t, bool* failed) {
        return Describe(CurrentSelectionServices::ActiveSelectionFirstElement(t.services, failed));
    }
    static std::string ForPump(const SelectionLookupTest& t, bool* failed) {
        return Describe(CurrentSelectionServices::NewStateForSelectedObject(
            t.services, t.Object("Pump"), failed));
    }
    static std::string ForBadge(const SelectionLookupTest& t, bool* failed) {
        return Describe(CurrentSelectionServices::NewStateForSelectedObject(
            t.services, t.Object("Badge"), failed));
    }
    static std::string BadgeSymbol(const SelectionLookupTest& t, bool* failed) {
        return Describe(
            CurrentSelectionServices::SymbolFromSmartLabel(t.services, t.Object("Badge"), failed));
    }
    static std::string BadgeProxy(const SelectionLookupTest& t, bool* failed) {
        return Describe(
            platform::AsObject(DocumentServices::GetProxy(t.services, t.Object("Badge"), failed)));
    }
};

// Without a fault the flag stays false; one failing host call sets it, and the answer and the
// reports are those the lookup gives without the flag.
TEST_P(SelectionLookupTable, AFailureSetsTheFlagAndTheAnswerStays) {
    const LookupCase& c = GetParam();
    bool failed = false;
    EXPECT_EQ(c.lookup(*this, &failed), c.clean);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(world.Reports().empty());

    world.FailMember(c.failing, c.nth);
    EXPECT_EQ(c.lookup(*this, &failed), c.faulted);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReportList(), c.reports);

    world.ClearReports();
    world.FailMember(c.failing, c.nth);
    EXPECT_EQ(c.lookup(*this, nullptr), c.faulted);
    EXPECT_EQ(ReportList(), c.reports);
}

using T = SelectionLookupTable;

INSTANTIATE_TEST_SUITE_P(
    Lookups, SelectionLookupTable,
    ::testing::Values(
        LookupCase{"ActiveDocument",
                   "Application.ActiveDocument",
                   1,
                   &T::Document,
                   "Document Plant",
                   "none",
                   {"440 ActiveDocument"}},
        // The proxy's ActiveDocument reports its own failure and answers none.
        LookupCase{"ProxyOfAFailedActiveDocument",
                   "Application.ActiveDocument",
                   1,
                   &T::DocumentProxy,
                   "DocumentProxy 101",
                   "none",
                   {"440 ActiveDocument"}},
        LookupCase{"DocumentProxy",
                   "IQVProxyFactory.NewProxyFromObject",
                   1,
                   &T::DocumentProxy,
                   "DocumentProxy 101",
                   "none",
                   {"440 ActiveDocument"}},
        LookupCase{
            "SelectCount", "SelectSet.Count", 1, &T::Count, "2", "0", {"440 ActiveSelectCount"}},
        LookupCase{"FirstElement",
                   "SelectSet.Item",
                   1,
                   &T::First,
                   "Symbol2d Pump",
                   "none",
                   {"440 ActiveSelectionFirstElement"}},
        LookupCase{"StateObjectOfASymbol",
                   "Symbol2d.Type",
                   1,
                   &T::ForPump,
                   "Symbol2d Pump",
                   "none",
                   {"440 NewStateForSelectedObject"}},
        // The label has no proxy: its symbol is looked up, and that lookup's failure counts.
        LookupCase{"StateObjectOfALabelsSymbol",
                   "SmartLabel.DrawingObjects",
                   1,
                   &T::ForBadge,
                   "Symbol2d Gauge",
                   "none",
                   {"440 SymbolFromSmartLabel"}},
        LookupCase{"SymbolOfALabel",
                   "SmartLabel.DrawingObjects",
                   1,
                   &T::BadgeSymbol,
                   "Symbol2d Gauge",
                   "none",
                   {"440 SymbolFromSmartLabel"}},
        // The second NewProxyFromObject asks about the label's symbol.
        LookupCase{"ProxyOfALabelsSymbol",
                   "IQVProxyFactory.NewProxyFromObject",
                   2,
                   &T::BadgeProxy,
                   "Proxy 902",
                   "none",
                   {"440 ucModify::GetProxy"}},
        // Without its symbol GetProxy is asked about no object too, which is not what failed.
        LookupCase{"ProxyOfALabelWhoseSymbolFailed",
                   "SmartLabel.DrawingObjects",
                   1,
                   &T::BadgeProxy,
                   "Proxy 902",
                   "none",
                   {"440 SymbolFromSmartLabel", "91 ucModify::GetProxy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked about no object (a label that holds no symbol), GetProxy fails whatever the host does:
// it reports, but tells no failure of the host.
TEST_F(SelectionLookupTest, AProxyLookupOfNoObjectTellsNoFailure) {
    const auto empty =
        world.AddSmartLabel(scene.windows.at("W1")->ShownSheet(), "Empty", host::LabelOptions{});
    for (const platform::ObjectPtr& object : {platform::ObjectPtr(), platform::ObjectPtr(empty)}) {
        world.ClearReports();
        bool failed = false;
        EXPECT_FALSE(DocumentServices::GetProxy(services, object, &failed));
        EXPECT_FALSE(failed);
        EXPECT_EQ(ReportList(), std::vector<std::string>{"91 ucModify::GetProxy"});
    }
}

}  // namespace
}  // namespace orvex
