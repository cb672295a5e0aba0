/*
 * Keeps the program's message texts in one map from number to text and answers lookups in it. Both
 * lookups go through Table(), which builds the map on the first call and hands back the same one
 * from then on. The map is const, so the lookups share no changing state and may come in any
 * order. Several texts hold printf-style places such as %s and %d; Load returns them unfilled, and
 * putting the values in is left to the code that asked for the text.
 */
#include "res/StringTable.h"

#include <map>

namespace
{

// The map is a static inside the function and not a global, so it is built when first needed. A
// lookup made while another source file sets up its own globals therefore still finds a complete
// table, and C++ guarantees that two threads calling at once build it only once. The unnamed
// namespace keeps the map private to this source file, which leaves CStringTable as the way to
// reach a text.
const std::map<unsigned, const char*>& Table()
{
    // The numbers are what callers hold on to: as constants in StringTable.h (58, 57358) or
    // written out, like 105 in the roster pages. Renumbering a text therefore means changing its
    // callers too. A number entered twice still compiles, but just one of the two texts is kept,
    // so check that a number is free before adding it. Gaps are normal: 12 is followed by 15. The
    // map sorts by number itself, so the order of the lines has no effect on lookups. The pointers
    // refer to string literals, which live as long as the program.
    static const std::map<unsigned, const char*> table = {
        {1, "No Host"},
        {2, "There are no testing subject."},
        {3, "Please enter class name."},
        {4, "Class Name: %s already exists."},
        {5, "Are you sure to exit this activity?"},
        {6, "Confirm exit"},
        {7, "The participant's Device No. can not be greater than 100."},
        {8, "The class is not empty,deletion not permitted."},
        {9, "Please enter model name."},
        {10, "Couldn't get IConnectionPointContainer interface."},
        {11, "Couldn't find connection point via event GUID."},
        {12, "Please create or choose a textframe first."},
        {15, "Point can not be empty."},
        {16, "The point deduction can not be empty."},
        {17, "The time limit can not be empty."},
        {18, "The time limit in rush reply can not be empty."},
        {19, "The student has activity records. deletion not permitted."},
        {21, "Do you want to save the change?"},
        {22, "The mark should be an integer between 1 and 250."},
        {24, "The teacher has activity records. deletion not permitted."},
        {25, "The subject is used by some activities. deletion not permitted."},
        {26, "Are you sure to delete the student : %s."},
        {29, "The time should be an integer between 1s and 240s."},
        {33, "The mark deduction should be an integer between 0 and 250."},
        {35, "The hour should be an integer between 0 and 23."},
        {38, "The minute should be an integer between 0 and 59."},
        {40, "Please enter student name."},
        {41, "The student ID: %s already exists."},
        {42, "Please enter student ID."},
        {44, "The question title is too long, please see user manual."},
        {45, "MS Power Point can not be started. Please make sure it is installed and working "
             "properly."},
        {47, "COM initialization error."},
        {48, "Please add student to this class first."},
        {49, "The number of groups can not exceed the number of students."},
        {50, "The group number should be greater than 0."},
        {58, "Ravona Bunto"},
        {59, "Are you sure to exit the application?"},
        {60, "One current slide will be deleted, are you sure?"},
        {61, "The teacher name: %s already exists."},
        {62, "Please enter teacher name."},
        {64, "The sum of weight must be 100."},
        {66, "Please enter new class name."},
        {67, "The class name: %s already exists."},
        {68, "Do you want to update?"},
        {81, "About Velm Ravona Software"},
        {83, "Please enter subject name."},
        {87, "There are no records of mark for the class you selected."},
        {94, "Please choose the right format to import."},
        {95, "The subject name: %s already exists."},
        {96, "Invalid user name or password."},
        {105, "Can not open record set."},
        {106, "The max number of students in a class is  %d."},
        {108,
         "MS Excel can not be started. Please make sure it is installed and working properly."},
        {109, "The second should be an integer between 0 and 59."},
        {110, "Can not open database!"},
        {113, "The xml file is either invalid or unsupported."},
        {115, "Currently in teaching plan mode.  Can not start testing."},
        {119, "Please select the classes which you want to merge."},
        {120, "Database backup successful."},
        {121, "Database backup unsuccessful."},
        {122, "Database recover successful."},
        {123, "Database recover unsuccessful."},
        {125, "Setup successful."},
        {129, "Channel setup successful."},
        {130, "The new user name or new password can not be empty."},
        {131, "Please select a slide which you want to delete."},
        {132, "Setup unsuccessful."},
        {134, "Backup database before purging all activity records?"},
        {135, "Activity records in database purged successfully."},
        {136, "Backup database before purging all table records?"},
        {137, "All records in database purged successfully."},
        {138, "Please choose one class which you want to impot."},
        {139, "Please choose one class which you want to expot."},
        {140, "Not record about teacher in database."},
        {143, "Are you sure to purge all activity records?"},
        {144, "Are you sure to purge all records?"},
        {151, "The two new passwords mismatch."},
        {152, "There are no students join testing."},
        {153, "There are no teacher join testing."},
        {157, "Import finished."},
        {162, "ID must be between %d and %d."},
        {163, "After teacher presses Start Key, students can press the keys to group: A-Group1, "
              "B-Group2, C-Group3, D-Group4, E-Group5, F-Group6, Rush-to-answer Group7. The "
              "teacher can press Stop to finish grouping."},
        {166, "Press Up and Down on the remote to choose the answer and press OK to exit."},
        {169, "Error in process"},
        {170, "The host device has been removed."},
        {171, "To MT310"},
        {172, "To MT620"},
        {173, "The exam time can not be 0."},
        {176, "Channel number must be between %d and %d."},
        {177, "Band setup successfully."},
        {178, "Band number must be between %d and %d."},
        {179, "The number of participants exceeds the max number of students."},
        {57344, "Ravona"},
        {57345, "The time should be an integer between 1s and 900s."},
        {57346, "Are you sure to delete this quetion?"},
        {57347, "To MI150"},
        {57348, "Host  types"},
        {57349, "Help"},
        {57350, "Are you sure to apply these two settings to all questions?"},
        {57351, "Are you sure to apply this setting to all questions?"},
        {57355, "You have made some changes, do you want to save?"},
        {57356, "Invalid paper"},
        {57357, "Incorrect format!"},
        {57358, "Contents have been changed, do you want to save?"},
        {57359, "The quiz file you loaded is empty, please load another file"},
        // Activity panel.
        {57411, "The quiz has more question slides than an activity can hold; only the first "
                "ones are used."},
        {57413, "%s already exists.\nDo you want to replace it?"},
        {57414, "Please choose an activity mode."},
        // Activity runner
        {61201, "The slide has no \"mode\" box, so it cannot be started as a question."},
        {61202, "No more questions can be asked in this activity."},
        {61203, "host link lost"},
        {61204, "Create Folder Error"},
        {61205, "This desktop does not let programs read the screen, so no picture can be cut. "
                "The activity goes on without pictures."},
        {61206, "Only the first 500 students of the class take part: the strip holds 500 remotes."},
        // Saving an activity
        {61401, "The activity could not be saved:\n%s\nNothing of it was stored. Please try "
                "again."},
        {61402, "The pictures could not be exported:\n%s"},
    };
    // Returning a reference is sound because the static map outlives the call; callers share it
    // and no copy of the table is made.
    return table;
}

} // namespace

// The text comes back as a string of its own, so a caller may fill in or extend it without
// touching the table. No entry has an empty text, so an empty result does mean an unknown number:
// Load(1) gives "No Host", Load(13) gives "".
std::string CStringTable::Load(unsigned id)
{
    // find leaves the table as it is. Indexing with [] would not compile on a const map, and on a
    // changeable one it would add a null text for each unknown number.
    auto it = Table().find(id);
    // The end test comes first because end() refers to no entry and must not be dereferenced.
    return it == Table().end() ? std::string() : std::string(it->second);
}

// Tells whether a number has a text without building a string for it; useful where an empty
// caption from Load would go unnoticed.
bool CStringTable::Has(unsigned id)
{
    // Keys in a map are unique, so count is either 0 or 1.
    return Table().count(id) != 0;
}
