package com.brimwellstudio.BrimwellKids;

// An older host activity without the reward video call.
public class AppActivity {
    public static int cacheCalls, showCalls;

    public static void cacheInterstitial() { cacheCalls++; }
    public static void showInterstitial() { showCalls++; }

    public static String calls() {
        return cacheCalls + "," + showCalls + ",0";
    }
}
