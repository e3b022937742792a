package com.brimwellstudio.BrimwellKids;

// Stands in for the host activity: records which static calls arrived.
public class AppActivity {
    public static int cacheCalls, showCalls, rewardCalls;

    public static void cacheInterstitial() { cacheCalls++; }
    public static void showInterstitial() { showCalls++; }
    public static void ApplovinInterstitial() { rewardCalls++; }

    public static String calls() {
        return cacheCalls + "," + showCalls + "," + rewardCalls;
    }
}
