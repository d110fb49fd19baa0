#pragma once
// Measures of a frame that a busy machine blurs less than its wall time: the process's CPU time
// (every thread, the GL driver's included: on a software rasteriser a frame's whole work, where
// its wall time also holds the waits) and the driver's own pipeline statistics.
#include <cstdint>
#include <functional>

namespace bench {

double processCpuMs();

// What the driver did for the GL work draw() submits (ARB_pipeline_statistics_query, which
// llvmpipe has); -1 each where the driver cannot say.
struct PipelineCounts {
  int64_t vertices = -1;   // vertices shaded
  int64_t triangles = -1;  // primitives set up
  int64_t fragments = -1;  // fragments shaded
};
PipelineCounts pipelineCounts(const std::function<void()>& draw);

}  // namespace bench
