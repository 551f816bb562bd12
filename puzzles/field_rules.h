#pragma once
// Rules a component's lists must keep that the lists alone cannot carry: checked once by the
// scene loader (ClassInfo::validate refuses the file) and again by the handlers before their
// first change, for a component that code put together.
//
//   Fault frames_fault(const U28change& u) { return too_short(u.myimage.size(), 3, "myimage"); }
//   c.validate(frames_fault);       // in describe
//   refuse(frames_fault(*this));    // in a handler

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/registry.h"

namespace game {

using Fault = std::optional<rt::FieldFault>;

// Gives "holds 2 entries, needs 4" for a list shorter than `wanted`; none otherwise.
Fault too_short(std::size_t size, std::size_t wanted, std::string field);
// Gives "holds 3 states for 4 tiles" for a list that does not hold one entry for each of `of`.
Fault one_each(std::size_t size, std::size_t of, std::string field, const std::string& entries,
               const std::string& things);
// Returns the first of them that is a fault.
Fault first_fault(std::initializer_list<Fault> faults);
// Throws the fault as the runtime's error naming its field; does nothing when there is none.
void refuse(const Fault& fault);

}  // namespace game
