/*
 * Seeds the generator with one std::random_device value, so runs normally differ.
 */
#include "engine/RandomSource.h"

namespace tb {

DefaultRandomSource::DefaultRandomSource() : gen_(std::random_device{}()) {}

} // namespace tb
