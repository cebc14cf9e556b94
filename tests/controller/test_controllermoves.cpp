// SPDX-License-Identifier: MIT
// Where the controllers a controls file binds stand now, from its CONTROLLERS section and the list
// of attached controllers: found by name, identical names in their order, and the bindings of
// those that moved taken along to their new indices; the ones that cannot be found left alone and
// said, in the words the user is asked in.
#include "controller/ccontroller.h"
#include "controller/controllermoves.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Place = ControllerMoves::Place;

// One binding a case puts on the model. The pointer to member lets a table row name the field
// itself, so the test writes a binding and later reads the same one back without a switch over the
// actions.
struct Binding {
    ControlBinding CController::*member;
    // Counted from 0 in the order of the saved list, not of the attached one. It may lie outside
    // the saved list, as the 5 in OnlyBindingsWithAnInputOnAListedIndexCount does.
    int joy;
    // The value that means no input depends on the kind of action: -1 for a button, 8 for an axis.
    // So gear up with -1 and the clutch with 8 both leave their controller unnamed.
    int input;
};

// What is expected of one entry of boundControllers(). Entries are compared by position, so a case
// lists them by rising saved index.
struct Found {
    // The name as the saved section holds it, not as the device gives it: "Wheel (v2)" is expected
    // although the attached one calls itself "Wheel [v2]".
    const char *name;
    int savedIndex;
    // -1 whenever no attached controller could be settled on, which covers both Missing and
    // Unclear.
    int currentIndex;
    // With "Pedals" saved at 0 and 1 and one "Pedals" attached, both entries are Unclear, because
    // nothing tells which of the two is left. A name with no attached counterpart is Missing, and
    // one found at its old index is Same.
    Place place;
    // The sections bound to it, in the file's order.
    std::vector<std::string> sections;
};

// The first three fields after the test name are the input; the rest is what must come out. Any of
// the expected fields may be empty, which is itself a check for the whole list and the found line,
// but checks nothing for questionLines.
struct MoveCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and made of
    // letters and digits.
    const char *test;
    std::map<int, std::string> saved;
    // The position in this list is the joystick index the controller has now.
    std::vector<std::string> attached;
    std::vector<Binding> bindings;
    // Holds the controllers that a counting binding names. "Pad" is saved and attached in one case
    // yet absent here, since its bindings have no input.
    std::vector<Found> found;
    // The joystick index of each binding above once the bindings are kept on their controllers.
    std::vector<int> joysAfter;
    // Lines the question holds (when anything moved).
    std::vector<std::string> questionLines;
    // What the line on standard output says, when anything moved or was not found.
    std::string foundLine;
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping the
// bytes of the struct.
void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.test; }

// Only the bindings of the case name a controller: every other one names no joystick.
void bind(CController &model, const std::vector<Binding> &bindings)
{
    // Clears whatever bindings the model starts with; one left over could add a bound controller
    // or a section that the case does not expect.
    for (const DrivingAction &action : drivingActions)
        model.*action.binding = {-1, -1, 0.0f, 0.0f};
    // The two floats are filler, as the checks below compare just the joystick and the input.
    for (const Binding &b : bindings)
        model.*b.member = {b.joy, b.input, 0.0f, 1.0f};
}

// Turns the action pointers into section names, so that a failure prints readable text and the
// order of the actions is compared as well.
std::vector<std::string> sectionsOf(const ControllerMoves::BoundController &controller)
{
    std::vector<std::string> sections;
    for (const DrivingAction *action : controller.actions)
        sections.push_back(action->section);
    return sections;
}

class ControllerMovesTest : public testing::TestWithParam<MoveCase> {};

// The moves are worked out once, from the model as it was saved, and then applied to that same
// model. The texts are asked for afterwards on purpose: they must still speak of the old indices,
// although the bindings in the model already carry the new ones.
TEST_P(ControllerMovesTest, FindsTheBoundControllersAndKeepsTheBindingsOnThem)
{
    const MoveCase &c = GetParam();
    CController model;
    bind(model, c.bindings);
    const ControllerMoves moves(c.saved, c.attached, model);

    // Stops the test on a mismatch, since the loop indexes both lists by the length of the
    // expected one.
    ASSERT_EQ(moves.boundControllers().size(), c.found.size());
    // Gathered from the expected places: Missing and Unclear entries do not count as moved, so
    // they alone would not make anyMoved() true.
    bool moved = false;
    for (size_t i = 0; i < c.found.size(); ++i) {
        const ControllerMoves::BoundController &got = moves.boundControllers()[i];
        SCOPED_TRACE(c.found[i].name);
        EXPECT_EQ(got.name, c.found[i].name);
        EXPECT_EQ(got.savedIndex, c.found[i].savedIndex);
        EXPECT_EQ(got.currentIndex, c.found[i].currentIndex);
        EXPECT_EQ(got.place, c.found[i].place);
        EXPECT_EQ(sectionsOf(got), c.found[i].sections);
        moved = moved || c.found[i].place == Place::Moved;
    }
    EXPECT_EQ(moves.anyMoved(), moved);

    // Each binding has to be changed once, by the index it had when saved. In Swapped, steering
    // goes 0 to 1 and the throttle 1 to 0; carrying out the two moves one after the other on the
    // same fields would take steering from 0 to 1 and back to 0.
    moves.keepOnTheirControllers(model);
    // Guards the table itself: joysAfter pairs with bindings by position, and a short row would be
    // read past its end.
    ASSERT_EQ(c.bindings.size(), c.joysAfter.size());
    for (size_t i = 0; i < c.bindings.size(); ++i) {
        // Bindings that stay can end up sharing an index with ones that move. In MissingDevice,
        // steering stays on 0 while the throttle comes from 1 to 0, so both are expected on 0.
        EXPECT_EQ((model.*c.bindings[i].member).joy, c.joysAfter[i]) << "binding " << i;
        // A move changes the joystick and must leave the button or axis number alone.
        EXPECT_EQ((model.*c.bindings[i].member).input, c.bindings[i].input) << "binding " << i;
    }

    const std::string question = moves.question();
    // The added line feed makes the match reach the end of the line, so a list of actions that
    // runs on longer than expected fails. The closing line of the question has no line feed and
    // could not be checked this way.
    for (const std::string &line : c.questionLines)
        EXPECT_NE(question.find(line + "\n"), std::string::npos) << "no line \"" << line << "\" in:\n" << question;
    // Compared whole, unlike the question, so the order of the entries and the commas between them
    // count too. It is empty when there was no section or all are in their places.
    EXPECT_EQ(moves.foundLine(), c.foundLine);
}

// Found::name is a plain character pointer, so the expected lists spell these names out again; a
// change here has to be made there and in the expected texts too.
const std::string wheel = "Test Racing Wheel";
const std::string pedals = "Test Pedal Set";
const std::string shifter = "Test Shifter";

// The two texts count differently. The question numbers controllers from 1 and uses words for the
// actions, the found line numbers joysticks from 0 and uses section names: a wheel going from
// index 0 to 1 is "controller 1 is now controller 2 (steering, gear up)" in one and "from joystick
// 0 to 1 (STEER GEARUP)" in the other. With two "Pedals" saved at 0 and 1 and attached at 1 and 2,
// the first goes to 1 and the second to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerMovesTest,
    testing::Values(
        MoveCase{"Swapped",
                 {{0, wheel}, {1, pedals}},
                 {pedals, wheel},
                 {{&CController::steer, 0, 0},
                  {&CController::throttle, 1, 2},
                  {&CController::brakes, 1, 1},
                  {&CController::gearUp, 0, 5}},
                 {{"Test Racing Wheel", 0, 1, Place::Moved, {"STEER", "GEARUP"}},
                  {"Test Pedal Set", 1, 0, Place::Moved, {"THROTTLE", "BRAKES"}}},
                 {1, 0, 0, 1},
                 {"Test Racing Wheel: controller 1 is now controller 2 (steering, gear up)",
                  "Test Pedal Set: controller 2 is now controller 1 (throttle, brake)"},
                 "\"Test Racing Wheel\" moved from joystick 0 to 1 (STEER GEARUP), \"Test Pedal Set\" moved from "
                 "joystick 1 to 0 (THROTTLE BRAKES)"},
        MoveCase{"ThreeWayMove",
                 {{0, wheel}, {1, pedals}, {2, shifter}},
                 {shifter, wheel, pedals},
                 {{&CController::steer, 0, 0},
                  {&CController::throttle, 1, 1},
                  {&CController::gearUp, 2, 3},
                  {&CController::gearDown, 2, 4},
                  {&CController::drs, 0, 7}},
                 {{"Test Racing Wheel", 0, 1, Place::Moved, {"STEER", "DRS"}},
                  {"Test Pedal Set", 1, 2, Place::Moved, {"THROTTLE"}},
                  {"Test Shifter", 2, 0, Place::Moved, {"GEARUP", "GEARDN"}}},
                 {1, 2, 0, 0, 1},
                 {"Test Racing Wheel: controller 1 is now controller 2 (steering, DRS)",
                  "Test Pedal Set: controller 2 is now controller 3 (throttle)",
                  "Test Shifter: controller 3 is now controller 1 (gear up, gear down)"},
                 "\"Test Racing Wheel\" moved from joystick 0 to 1 (STEER DRS), \"Test Pedal Set\" moved from "
                 "joystick 1 to 2 (THROTTLE), \"Test Shifter\" moved from joystick 2 to 0 (GEARUP GEARDN)"},
        MoveCase{"TwoIdenticalPedalSetsInTheirOrder",
                 {{0, "Pedals"}, {1, "Pedals"}, {2, wheel}},
                 {wheel, "Pedals", "Pedals"},
                 {{&CController::throttle, 0, 1}, {&CController::brakes, 1, 1}, {&CController::steer, 2, 0}},
                 {{"Pedals", 0, 1, Place::Moved, {"THROTTLE"}},
                  {"Pedals", 1, 2, Place::Moved, {"BRAKES"}},
                  {"Test Racing Wheel", 2, 0, Place::Moved, {"STEER"}}},
                 {1, 2, 0},
                 {"Pedals: controller 1 is now controller 2 (throttle)",
                  "Pedals: controller 2 is now controller 3 (brake)",
                  "Test Racing Wheel: controller 3 is now controller 1 (steering)"},
                 "\"Pedals\" moved from joystick 0 to 1 (THROTTLE), \"Pedals\" moved from joystick 1 to 2 (BRAKES), "
                 "\"Test Racing Wheel\" moved from joystick 2 to 0 (STEER)"},
        MoveCase{"TwoIdenticalPedalSetsOneOfThemGone",
                 {{0, "Pedals"}, {1, "Pedals"}, {2, wheel}},
                 {wheel, "Pedals"},
                 {{&CController::throttle, 0, 1}, {&CController::brakes, 1, 1}, {&CController::steer, 2, 0}},
                 {{"Pedals", 0, -1, Place::Unclear, {"THROTTLE"}},
                  {"Pedals", 1, -1, Place::Unclear, {"BRAKES"}},
                  {"Test Racing Wheel", 2, 0, Place::Moved, {"STEER"}}},
                 {0, 1, 0},
                 {"Test Racing Wheel: controller 3 is now controller 1 (steering)",
                  "Pedals (controller 1) cannot be told apart from the other controllers of that name, since not as "
                  "many are attached as when the controls were saved: its bindings (throttle) stay on controller 1, "
                  "which is now Test Racing Wheel.",
                  "Pedals (controller 2) cannot be told apart from the other controllers of that name, since not as "
                  "many are attached as when the controls were saved: its bindings (brake) stay on controller 2, "
                  "which is now Pedals."},
                 "\"Pedals\" (joystick 0) not told apart from others of its name (THROTTLE), \"Pedals\" (joystick 1) "
                 "not told apart from others of its name (BRAKES), \"Test Racing Wheel\" moved from joystick 2 to 0 "
                 "(STEER)"},
        MoveCase{"MissingDevice",
                 {{0, wheel}, {1, pedals}, {2, shifter}},
                 {pedals},
                 {{&CController::steer, 0, 0}, {&CController::throttle, 1, 2}, {&CController::kers, 2, 1}},
                 {{"Test Racing Wheel", 0, -1, Place::Missing, {"STEER"}},
                  {"Test Pedal Set", 1, 0, Place::Moved, {"THROTTLE"}},
                  {"Test Shifter", 2, -1, Place::Missing, {"KERS"}}},
                 {0, 0, 2},
                 {"Test Pedal Set: controller 2 is now controller 1 (throttle)",
                  "Test Racing Wheel (controller 1) is not attached: its bindings (steering) stay on controller 1, "
                  "which is now Test Pedal Set.",
                  "Test Shifter (controller 3) is not attached: its bindings (KERS) stay on controller 3, where there "
                  "is no controller now."},
                 "\"Test Racing Wheel\" (joystick 0) not attached (STEER), \"Test Pedal Set\" moved from joystick 1 "
                 "to 0 (THROTTLE), \"Test Shifter\" (joystick 2) not attached (KERS)"},
        MoveCase{"NoSection", {}, {pedals, wheel}, {{&CController::steer, 0, 0}}, {}, {0}, {}, ""},
        MoveCase{
            "InTheirPlacesWithAnotherOneAdded",
            {{0, wheel}, {1, pedals}},
            {wheel, pedals, shifter},
            {{&CController::steer, 0, 0}, {&CController::throttle, 1, 2}},
            {{"Test Racing Wheel", 0, 0, Place::Same, {"STEER"}}, {"Test Pedal Set", 1, 1, Place::Same, {"THROTTLE"}}},
            {0, 1},
            {},
            ""},
        // A binding to no input names no controller, a binding to an index the section does not
        // have names one that cannot be looked for; neither moves, and a controller that only
        // such bindings name is not asked about.
        MoveCase{"OnlyBindingsWithAnInputOnAListedIndexCount",
                 {{0, "Pad"}, {1, wheel}},
                 {wheel, "Pad"},
                 {{&CController::steer, 1, 0},
                  {&CController::gearUp, 0, -1},
                  {&CController::clutch, 0, 8},
                  {&CController::throttle, 5, 1}},
                 {{"Test Racing Wheel", 1, 0, Place::Moved, {"STEER"}}},
                 {0, 0, 0, 5},
                 {"Test Racing Wheel: controller 2 is now controller 1 (steering)"},
                 "\"Test Racing Wheel\" moved from joystick 1 to 0 (STEER)"},
        // The file holds each name as its writer wrote it (control characters as blanks, a pair
        // of brackets as parentheses); the devices give theirs as they are, any bytes.
        MoveCase{
            "NamesWithOddBytes",
            {{0, "Wheel (v2) \xe4\xff = x"}, {1, "Pedals  Pro"}, {2, ""}},
            {"Pedals\t\rPro", "", "Wheel [v2] \xe4\xff = x"},
            {{&CController::steer, 0, 0}, {&CController::throttle, 1, 2}, {&CController::gearUp, 2, 0}},
            {{"Wheel (v2) \xe4\xff = x", 0, 2, Place::Moved, {"STEER"}},
             {"Pedals  Pro", 1, 0, Place::Moved, {"THROTTLE"}},
             {"", 2, 1, Place::Moved, {"GEARUP"}}},
            {2, 0, 1},
            {"Wheel (v2) \xe4\xff = x: controller 1 is now controller 3 (steering)",
             "Pedals  Pro: controller 2 is now controller 1 (throttle)",
             ": controller 3 is now controller 2 (gear up)"},
            "\"Wheel (v2) \xe4\xff = x\" moved from joystick 0 to 2 (STEER), \"Pedals  Pro\" moved from joystick 1 "
            "to 0 (THROTTLE), \"\" moved from joystick 2 to 1 (GEARUP)"}),
    [](const testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.test); });

// Pins the complete text, with its blank lines and the order of its parts, where the table above
// just looks for single lines.
TEST(ControllerMovesQuestion, ListsTheMovesThenWhatStaysThenAsks)
{
    CController model;
    bind(model, {{&CController::steer, 0, 0}, {&CController::throttle, 1, 2}});
    // The wheel was saved at 0 and is gone, and the pedals went from 1 to 0. The missing wheel
    // comes first by saved index, yet the question must put the move before it.
    const ControllerMoves moves({{0, wheel}, {1, pedals}}, {pedals}, model);
    EXPECT_EQ(moves.question(),
              "The game controllers are not in the order in which the controls were saved.\n\n"
              "Test Pedal Set: controller 2 is now controller 1 (throttle)\n\n"
              "Test Racing Wheel (controller 1) is not attached: its bindings (steering) stay on controller 1, which "
              "is now Test Pedal Set.\n\n"
              "Keep the bindings on their controllers?\n"
              "Yes: they move with their controllers. No: nothing is changed.");
}

// A controls file as raw text, and the names by index that must be read from it.
struct SectionCase {
    const char *test;
    // A std::string rather than a character pointer, because one case carries a NUL inside its
    // text.
    std::string text;
    std::map<int, std::string> names;
};

void PrintTo(const SectionCase &c, std::ostream *os) { *os << c.test; }

class ControllerNamesSection : public testing::TestWithParam<SectionCase> {};

TEST_P(ControllerNamesSection, IsReadLineByLine)
{
    // The whole map is compared, so a name picked up from a line that should be skipped fails as
    // surely as one that is lost.
    EXPECT_EQ(CController::readControllerNames(GetParam().text), GetParam().names);
}

// In the case with odd lines, CON0 stands before the section and CON5 in another one, CON and CONX
// have no number, " CON3" starts with a blank, CON4 has no equals sign and CON12345678901 is too
// long. CON2=again loses to the earlier CON2=two, and CON6 is in a second CONTROLLERS section,
// which is not read; 1 and 2 remain. A name runs from the first equals sign, so "Pedals = x" stays
// whole. The length 41 in the last case takes in the text beyond the NUL, which shows that reading
// stops there by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerNamesSection,
    testing::Values(
        SectionCase{"AsWritten",
                    "[CONFIG]\r\nTYPE=-1\r\nKEYCONF=-1\r\n\r\n\r\n[CONTROLLERS]\r\nCON0=Wheel\r\nCON1=Pedals = "
                    "x\r\n\r\n[STEER]\r\nJOY=0\r\n",
                    {{0, "Wheel"}, {1, "Pedals = x"}}},
        SectionCase{"NoJoystick", "[CONFIG]\r\nTYPE=-1\r\n\r\n\r\n[CONTROLLERS]\r\n\r\n[STEER]\r\nJOY=0\r\n", {}},
        SectionCase{"NoSection", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=0\r\n", {}},
        SectionCase{
            "LinesOfOtherSectionsAndOthersInside",
            "CON0=before\r\n[CONTROLLERS]\r\nCON=x\r\nCONX=y\r\nCON2=two\r\nCON1=one\r\nCON2=again\r\nJOY=3"
            "\r\n CON3=blank\r\nCON4\r\nCON12345678901=long\r\n[STEER]\r\nCON5=after\r\n[CONTROLLERS]\r\nCON6=n",
            {{1, "one"}, {2, "two"}}},
        SectionCase{"LineFeedsAloneAndNoEnd", "[CONTROLLERS]\nCON0=Wheel\nCON1=Pedals", {{0, "Wheel"}, {1, "Pedals"}}},
        SectionCase{"EndsAtANul", std::string("[CONTROLLERS]\r\nCON0=Wh\0eel\r\nCON1=Pedals\r\n", 41), {{0, "Wh"}}}),
    [](const testing::TestParamInfo<SectionCase> &info) { return std::string(info.param.test); });

} // namespace
