#include <string>
#include <vector>

#include "app/escape_solve/solver.h"
#include "platform/behaviour.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "tests/run/probe/probe.h"

namespace {

// A lock the game does not have, described only here: the search learns its answer and the end
// of the level from the marks of its description, with no edit of the solver.
class CodeLock : public rt::Behaviour {
public:
    std::string code;
    std::string entry;
    rt::Ref<rt::Node> door;

    void Press(int digit) {
        entry += std::to_string(digit);
        if (entry.size() > code.size()) entry.erase(0, entry.size() - code.size());
        if (entry == code) door->set_active(true);
    }

    static void describe(rt::ClassInfo<CodeLock>& c) {
        c.field("code", &CodeLock::code)
            .answer()
            .field("entry", &CodeLock::entry)
            .field("door", &CodeLock::door)
            .handler("Press", &CodeLock::Press);
    }
};

class Finish : public rt::Behaviour {
public:
    void Done() {}
    static void describe(rt::ClassInfo<Finish>& c) {
        c.handler("Done", &Finish::Done).ends_level();
    }
};

}  // namespace

int main(int argc, char** argv) {
    return app::run_solve(argc, argv, [](rt::Registry& registry) {
        app::probe::register_probe(registry);
        registry.add<CodeLock>("CodeLock");
        registry.add<Finish>("Finish");
    });
}
