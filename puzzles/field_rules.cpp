/*
 * Keeps finding a fault apart from acting on it. The rule functions only build and return a value,
 * and refuse alone throws, so one rule serves callers that report and callers that stop.
 */
#include "puzzles/field_rules.h"

#include "inventory/field_checks.h"

namespace game {

Fault too_short(std::size_t size, std::size_t wanted, std::string field) {
    if (size >= wanted) return std::nullopt;
    return rt::FieldFault{std::move(field), "holds " + std::to_string(size) +
                                                (size == 1 ? " entry" : " entries") + ", needs " +
                                                std::to_string(wanted)};
}

// A surplus is a fault too: five entries for four things fail just as three do.
Fault one_each(std::size_t size, std::size_t of, std::string field, const std::string& entries,
               const std::string& things) {
    if (size == of) return std::nullopt;
    return rt::FieldFault{std::move(field), "holds " + std::to_string(size) + " " + entries +
                                                " for " + std::to_string(of) + " " + things};
}

// Every fault in the list is built before the call, so a later rule cannot count on an earlier one
// having passed.
Fault first_fault(std::initializer_list<Fault> faults) {
    for (const Fault& f : faults)
        if (f) return f;
    return std::nullopt;
}

void refuse(const Fault& fault) {
    if (fault) throw_field_error(fault->field, fault->what);
}

}  // namespace game
