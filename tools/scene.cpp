#include "tools/scene.h"

namespace orvex::session {

platform::ObjectPtr Scene::Find(const std::string& name) const {
    if (const auto object = objects.find(name); object != objects.end()) {
        return object->second;
    }
    if (const auto window = windows.find(name); window != windows.end()) {
        return window->second;
    }
    return nullptr;
}

Scene BuildScene(host::World& world) {
    Scene scene;
    scene.plant = world.AddDocument("Plant");
    const auto plantSheet = world.AddSheet(scene.plant, "Plant-1");
    scene.windows["W1"] = world.AddWindow(plantSheet, {0.5, 0.5, 0.0, 100.0});

    const auto symbol = [&](const std::shared_ptr<host::Sheet>& sheet, const std::string& name,
                            host::Point origin, std::optional<int32_t> proxyType) {
        host::SymbolOptions options;
        options.origin = origin;
        options.proxyType = proxyType;
        options.sourceDoc = name + ".sym";
        auto object = world.AddSymbol(sheet, name, options);
        scene.objects[name] = object;
        return object;
    };
    const auto pump = symbol(plantSheet, "Pump", {10, 10}, 1);
    symbol(plantSheet, "Valve", {30, 10}, 1);
    symbol(plantSheet, "Orphan", {50, 10}, std::nullopt);
    symbol(plantSheet, "Arrow", {20, 30}, 9);
    const auto tagSymbol = symbol(plantSheet, "TagSymbol", {12, 20}, 2);
    host::LabelOptions tag;
    tag.proxyType = 5;
    tag.held = {tagSymbol};
    tag.watched = {pump};
    scene.objects["Tag"] = world.AddSmartLabel(plantSheet, "Tag", tag);
    scene.objects["Pipe"] = world.AddConnector(plantSheet, "Pipe", {3, {}, false, {}});

    host::DocumentOptions readOnly;
    readOnly.readOnly = true;
    scene.archive = world.AddDocument("Archive", readOnly);
    const auto archiveSheet = world.AddSheet(scene.archive, "Archive-1");
    scene.windows["W2"] = world.AddWindow(archiveSheet);
    symbol(archiveSheet, "OldPump", {10, 10}, 1);

    // The symbol moves: a second window on the plant, key points and a grid to snap to, a
    // boiler large enough for its handles, and a gauge held by a smart label that has no proxy
    // of its own and one leader.
    scene.windows["W3"] = world.AddWindow(plantSheet, {0.25, 0.25, 0.0, 50.0, 800, 0});
    world.SetSnapPoints(plantSheet, {{70, 70}, {25, 45}});
    world.SetGrid(scene.windows["W1"], 1.0, true);
    host::SymbolOptions boiler;
    boiler.origin = {40, 60};
    boiler.proxyType = 1;
    boiler.id = "901";
    boiler.sourceDoc = "Boiler.sym";
    boiler.range = {{-10, -10}, {10, 10}};
    boiler.parameters = {{"Top", 5.0}, {"Right", 3.0}};
    scene.objects["Boiler"] = world.AddSymbol(plantSheet, "Boiler", boiler);
    host::SymbolOptions gauge;
    gauge.origin = {80, 40};
    gauge.proxyType = 1;
    gauge.id = "902";
    gauge.sourceDoc = "Gauge.sym";
    gauge.range = {{-5, -5}, {5, 5}};
    const auto gaugeSymbol = world.AddSymbol(plantSheet, "Gauge", gauge);
    scene.objects["Gauge"] = gaugeSymbol;
    host::LabelOptions badge;
    badge.held = {gaugeSymbol};
    badge.origin = {78, 42};
    badge.leaders = {{{86, 40}, {96, 50}}};
    scene.objects["Badge"] = world.AddSmartLabel(plantSheet, "Badge", badge);

    // Smart labels to move: Flag watches the connector Duct and has a leader line, Memo watches
    // nothing; W4 is a second window of the plant, 0.75 by 1 model units a pixel, whose grid
    // snaps.
    host::ObjectOptions duct;
    duct.proxyType = 3;
    duct.id = "1201";
    duct.vertices = {{100, 40}, {120, 40}, {120, 60}};
    const auto ductConnector = world.AddConnector(plantSheet, "Duct", duct);
    scene.objects["Duct"] = ductConnector;
    scene.objects["DuctRoute"] = world.RouteOf(ductConnector);
    const auto flagText = world.AddTextBox(plantSheet, "FlagText", {{107, 49}, {113, 51}});
    scene.objects["FlagText"] = flagText;
    host::LabelOptions flag;
    flag.proxyType = 5;
    flag.id = "1202";
    flag.held = {flagText};
    flag.watched = {ductConnector};
    flag.origin = {110, 50};
    flag.range = host::Box{{104, 46}, {116, 54}};
    flag.leaders = {{{110, 46}, {116, 41}}};
    scene.objects["Flag"] = world.AddSmartLabel(plantSheet, "Flag", flag);
    const auto memoText = world.AddTextBox(plantSheet, "MemoText", {{128, 19}, {132, 21}});
    scene.objects["MemoText"] = memoText;
    host::LabelOptions memo;
    memo.proxyType = 5;
    memo.id = "1203";
    memo.held = {memoText};
    memo.origin = {130, 20};
    memo.range = host::Box{{122, 14}, {138, 26}};
    scene.objects["Memo"] = world.AddSmartLabel(plantSheet, "Memo", memo);
    scene.windows["W4"] = world.AddWindow(plantSheet, {0.75, 1.0, 0.0, 100.0});
    world.SetGrid(scene.windows["W4"], 1.0, true);
    // Flow arrows on a connector with a bend at (60, 40): one pointing along its route, one
    // against it. Their glues are large enough to show handles in W1.
    const auto line = world.AddConnector(
        plantSheet, "Line",
        {qv::kProxyTypeConnector, "301", false, {}, {{40, 40}, {60, 40}, {60, 60}}});
    scene.objects["Line"] = line;
    const auto flowArrow = [&](const std::string& name, const platform::ObjectPtr& watched,
                               host::Point at, int32_t orientation, const std::string& id) {
        const auto arrow = world.AddFlowArrow(plantSheet, name, watched, at, orientation, id);
        arrow.glue->SetRange(host::Box{{at.x - 5, at.y - 5}, {at.x + 5, at.y + 5}});
        scene.objects[name] = arrow.symbol;
        scene.objects[name + "Glue"] = arrow.glue;
    };
    flowArrow("FlowArrow", line, {45, 40}, qv::kOrientAlong, "311");
    flowArrow("BackArrow", line->Route(), {60, 50}, qv::kOrientAgainst, "312");

    // Leader vertices to move and insert, in a yard drawing of their own shown by W5, 0.75 by 1
    // model units a pixel (a locate tolerance of exactly 6.25): Post, a label with a proxy of
    // its own and a leader of four vertices; Beacon, a symbol held by Holder, a label without a
    // proxy whose leader has three; a wall and a sign for the horizontals and verticals through
    // a vertex's neighbours to cross.
    host::DocumentOptions yardOptions;
    yardOptions.id = "1300";
    const auto yard = world.AddDocument("Yard", yardOptions);
    const auto yardSheet = world.AddSheet(yard, "Yard-1");
    scene.windows["W5"] = world.AddWindow(yardSheet, {0.75, 1.0, 60.0, 200.0});
    const auto postText = world.AddTextBox(yardSheet, "PostText", {{97, 98}, {103, 102}});
    scene.objects["PostText"] = postText;
    host::LabelOptions post;
    post.proxyType = 5;
    post.id = "1301";
    post.held = {postText};
    post.origin = {100, 100};
    post.range = host::Box{{88, 88}, {112, 112}};
    post.leaders = {{{112, 100}, {140, 100}, {140, 140}, {180, 140}}};
    scene.objects["Post"] = world.AddSmartLabel(yardSheet, "Post", post);
    host::SymbolOptions beacon;
    beacon.origin = {100, 60};
    beacon.proxyType = 2;
    beacon.id = "1302";
    beacon.sourceDoc = "Beacon.sym";
    beacon.range = {{-10, -10}, {10, 10}};
    const auto beaconSymbol = world.AddSymbol(yardSheet, "Beacon", beacon);
    scene.objects["Beacon"] = beaconSymbol;
    host::LabelOptions holder;
    holder.held = {beaconSymbol};
    holder.origin = {100, 60};
    holder.leaders = {{{100, 48}, {100, 30}, {130, 30}}};
    scene.objects["Holder"] = world.AddSmartLabel(yardSheet, "Holder", holder);
    host::ObjectOptions wall;
    wall.vertices = {{160, 80}, {160, 130}};
    scene.objects["Wall"] = world.AddLineString(yardSheet, "Wall", wall);
    scene.objects["Sign"] = world.AddTextBox(yardSheet, "Sign", {{170, 110}, {190, 120}});

    world.SetActiveWindow(scene.windows["W1"]);

    // Leader lines: a note on the plant whose symbol's own proxy lets the control's buttons
    // start the leader-line commands; it watches the valve and its default leader ends near it.
    const auto noteSymbol = world.AddSymbol(plantSheet, "NoteSymbol",
                                            {.origin = {70, 40}, .proxyType = 2, .id = "1402"});
    scene.objects["NoteSymbol"] = noteSymbol;
    const auto note = world.AddSmartLabel(plantSheet, "Note",
                                          {.proxyType = 5,
                                           .id = "1401",
                                           .held = {noteSymbol},
                                           .watched = {scene.objects["Valve"]},
                                           .origin = {70, 40}});
    note->SetKeyPoint(0, {34, 12});
    scene.objects["Note"] = note;

    // The symbol the transformation scripts scale, stretch, turn and reflect: scale 8 about
    // (20, 60), so its extent runs from 16 to 24 and 56 to 64, with a Top and a Right parameter.
    {
        host::SymbolOptions dial;
        dial.origin = {20, 60};
        dial.scale = 8;
        dial.proxyType = 1;
        dial.id = "401";
        dial.sourceDoc = "Dial.sym";
        dial.parameters = {{"Top", 0.5}, {"Right", 0.5}};
        scene.objects["Dial"] = world.AddSymbol(plantSheet, "Dial", dial);
    }
    return scene;
}

}  // namespace orvex::session
