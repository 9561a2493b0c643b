// The records of the seven show-setup step screens: the text, then x (3
// digits), y (3 digits) and colour (2 digits); each table ends with "X". A
// later record may redraw a word of an earlier one in another colour: the
// interface font's advance widths are chosen so that it lands exactly.
#include "frame/step_texts.h"

namespace glowtype {

namespace {

const std::vector<std::string> kStepTables[7] = {
    // 1. Step 2: the display order
    {
        "Step 2:08009514",
        "Select the order in which you would16809511",
        "like to display the messages.16012011",
        "F124217510",
        "- Random27017512",
        "F224220410",
        "- Alphabetical27020412",
        "Backspace02026010",
        "- Go back to12926011",
        "Step 1.27326014",
        "Esc36526010",
        "- Exit to40526011",
        "Main Menu.50326015",
        "X",
    },
    // 2. Step 3: how long the show runs
    {
        "Step 3:07609514",
        "Select the number of times you would16609511",
        "like the messages to be displayed.16612011",
        "F106517510",
        "- Continuous09217512",
        "(Display until a key is pressed)22517514",
        "F206520410",
        "- Timed09220412",
        "(Display for a specified time period)17920414",
        "F306523310",
        "- Counted09223312",
        "(Display a specified number of times)20023314",
        "Backspace02028910",
        "- Go back to12928911",
        "Step 2.27328914",
        "Esc36528910",
        "- Exit to40528911",
        "Main Menu.50328915",
        "X",
    },
    // 3. Step 3, timed: the display time
    {
        "F1                       F308512010",
        "- Increase Minutes        - Increase Hours11012012",
        "F208514910",
        "F435414910",
        "- Decrease Minutes        - Decrease Hours11014912",
        "Display Time:13220414",
        "Hours,29720415",
        "Minutes.39220415",
        "Enter20425810",
        "- Go to25825811",
        "Step 434725814",
        "Backspace02028910",
        "- Go back to12928911",
        "Step 2.27328914",
        "Esc36528910",
        "- Exit to40528911",
        "Main Menu.50328915",
        "X",
    },
    // 4. Step 3, counted: the number of messages
    {
        "F1                       F207513510",
        "- Increase Counter        - Decrease Counter10013512",
        "Messages will display15718814",
        "Time(s).41018814",
        "Enter20424810",
        "- Go to25824811",
        "Step 434724814",
        "Backspace02027910",
        "- Go back to12927911",
        "Step 2.27327914",
        "Esc36527910",
        "- Exit to40527911",
        "Main Menu.50327915",
        "X",
    },
    // 5. Step 4: the delay between messages
    {
        "Step 4:07609514",
        "Select a time delay between messages.16609511",
        "With a delay of 0, messages will be16612011",
        "displayed with no intermission effects.16614511",
        "F1                       F307518710",
        "- Increase Seconds        - Increase Minutes10018712",
        "F207521210",
        "F434421210",
        "- Decrease Seconds        - Decrease Minutes10021212",
        "Delay Time:14326814",
        "Minutes,29726815",
        "Seconds.41026815",
        "Enter20432810",
        "- Go to25832811",
        "Step 534732814",
        "Backspace02035910",
        "- Go back to12935911",
        "Step 3.27335914",
        "Esc36535910",
        "- Exit to40535911",
        "Main Menu.50334915",
        "X",
    },
    // 6. Step 5: the intermission effect
    {
        "Step 5:07710114",
        "Select an intermission effect to be15710111",
        "displayed between messages.15712611",
        "F118117213",
        "- Black Screen (No Effects)20417214",
        "No Effects36417215",
        "F218120213",
        "- Random (All Effects)20420214",
        "All Effects31720215",
        "F318124713",
        "- Lines20424710",
        "F418127713",
        "- Circles20427710",
        "F518130713",
        "- Boxes20430710",
        "F618133713",
        "- Filled Boxes20433710",
        "F718136713",
        "- Combination20436710",
        "F818139713",
        "- Twister20439710",
        "F948239713",
        "- Picture50539710",
        "Backspace02045810",
        "- Go back to12945811",
        "Step 4.27345814",
        "Esc36545810",
        "- Exit to40545811",
        "Main Menu.50345815",
        "X",
    },
    // 7. Step 6: verify and start
    {
        "Step 6:04610014",
        "Verify that the following settings are correct.13010011",
        "If they are, press Enter to start displaying the13012811",
        "Enter31912813",
        "messages.  If they are not correct, press Esc13015611",
        "Esc55815613",
        "to exit to the Main Menu, or press Backspace to13018411",
        "Main Menu27818414",
        "Backspace48718413",
        "go back to Step 5.  F10 to save Quickshow.13021211",
        "Step 525221214",
        "F1034221213",
        "Quickshow46621210",
        "Number of Messages:11328410",
        "Message Display Order:09631610",
        "Number of Times to Display:04434810",
        "Delay Between Messages:07338010",
        "Intermission Type:14341210",
        "X",
    },
};

}  // namespace

const std::vector<std::string>& StepTextTable(int tableNumber) {
  // No screen asks for another number; if one did, it would draw nothing.
  static const std::vector<std::string> kNone = {"X"};
  if (tableNumber < 1 || tableNumber > 7) return kNone;
  return kStepTables[tableNumber - 1];
}

}  // namespace glowtype
