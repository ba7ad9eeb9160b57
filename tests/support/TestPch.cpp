// The one source of zq_test_pch, the target that precompiles the test libraries.
