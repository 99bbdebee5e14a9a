# The suites that exercise code running on more than one thread: the web transport's workers,
# pictures decoded on them, the location simulator, the pictures of the UI renderer and the
# image-target detection's thread. They
# need only the engine and the engine-level fixtures.
include(GoogleTest)
set(thread_dir ${CMAKE_SOURCE_DIR}/tests)
add_executable(thread_tests
  ${thread_dir}/support/TestWorld.cpp
  ${thread_dir}/support/LogCapture.cpp
  ${thread_dir}/support/engine_only/EngineNewRun.cpp
  ${thread_dir}/engine/net/WebRequestTest.cpp
  ${thread_dir}/engine/net/FileUrlTest.cpp
  ${thread_dir}/engine/render/PictureDecoderTest.cpp
  ${thread_dir}/engine/render/TextureTest.cpp
  ${thread_dir}/engine/render/ResourcesTest.cpp
  ${thread_dir}/engine/draw/UiRendererTest.cpp
  ${thread_dir}/engine/platform/LocationSimulatorTest.cpp
  ${thread_dir}/engine/platform/TargetDetectionTest.cpp)
target_include_directories(thread_tests PRIVATE ${thread_dir} ${CMAKE_SOURCE_DIR})
target_link_libraries(thread_tests PRIVATE engine GTest::gtest GTest::gmock GTest::gtest_main
                                           PkgConfig::HTTPLIB SDL2::SDL2 ravok_warnings)
add_dependencies(thread_tests streaming_assets)
# Any report fails the test.
gtest_discover_tests(thread_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT
  "TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions=${CMAKE_SOURCE_DIR}/tests/ThreadSuppressions.txt;RAVOK_STREAMING_ASSETS=${RAVOK_STREAMING_ASSETS}")
